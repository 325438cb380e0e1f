# The prelude of the walk benchmarks (compare.sh, cold.sh), sourced once the
# script has set HERE: builds vv-scan, the tree generator and the bare walker,
# installs fd when it is missing, and takes the patterns of the default
# selection from vv-scan itself (--print-filter), so that find and fd look for
# exactly the names the scanner looks for. Then one function per tool, and
# medians. READERS (empty: vv-scan's default) picks vv-scan's readers.
ROOT=$(dirname "$HERE")
BUILD=${BUILD:-$ROOT/build}
ENTRIES=${ENTRIES:-1000000}

if ! command -v fdfind >/dev/null; then
    apt-get install -y -o DPkg::Lock::Timeout=600 fd-find >/dev/null
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j1 --target vv-scan gentree >/dev/null
mkdir -p "$BUILD/bench"
cc -O2 -o "$BUILD/bench/barewalk" "$HERE/barewalk.c"

# make_tree PATH: the generated tree of ENTRIES entries at PATH, made once
# and kept for later runs (a marker file names its size).
make_tree() {
    if [ ! -e "$1.done-$ENTRIES" ]; then
        rm -rf "$1" "$1".done-*
        "$BUILD/bench/gentree" "$1" "$ENTRIES"
        touch "$1.done-$ENTRIES"
    fi
}

IFS='|' read -r -a PATTERNS <<<"$("$BUILD/bin/vv-scan" --print-filter)"
[ "${#PATTERNS[@]}" -gt 0 ] || { echo "vv-scan --print-filter printed no pattern" >&2; exit 1; }

FIND_ARGS=()
REGEX=""
for p in "${PATTERNS[@]}"; do
    [ ${#FIND_ARGS[@]} -gt 0 ] && FIND_ARGS+=(-o)
    FIND_ARGS+=(-iname "$p")
    r=$(printf '%s' "$p" | sed -e 's/[].[$^()+{}|\\]/\\&/g' -e 's/\*/.*/g' -e 's/?/./g')
    REGEX="${REGEX:+$REGEX|}$r"
done
REGEX="(?s)^(?:$REGEX)\$"

VV_READERS_ARGS=()
[ -n "${READERS:-}" ] && VV_READERS_ARGS=(--readers "$READERS")

run_bare()  { "$BUILD/bench/barewalk" "$1" >/dev/null; }
run_vv()    { "$BUILD/bin/vv-scan" --no-user-lists "${VV_READERS_ARGS[@]}" -0 "$1" >/dev/null; }
run_vv1()   { "$BUILD/bin/vv-scan" --no-user-lists --readers 0 -0 "$1" >/dev/null; }
# The walk alone: without reading the lists of installed packages, which a
# cold cache makes a second tree of small files to read.
run_vvw()   { "$BUILD/bin/vv-scan" --no-user-lists "${VV_READERS_ARGS[@]}" --no-package-protection -0 "$1" >/dev/null; }
run_fd()    { fdfind -u -j8 -i --one-file-system -t f -t l -0 "$REGEX" "$1" >/dev/null; }
run_find()  { LC_ALL=C.UTF-8 find "$1" -xdev \( -type f -o -type l \) \( "${FIND_ARGS[@]}" \) -print0 >/dev/null; }

median() { tr ' ' '\n' | grep . | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# The machine's load while measuring: other work shares the cores.
load_note() { echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"; }
