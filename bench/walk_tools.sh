# Shared by the walk benchmarks (sourced): the 52 patterns of the default
# selection as find and fd take them, one function per tool, medians.
# Needs ROOT, BUILD and READERS (empty: vv-scan's default).

# The 52 patterns of the default selection, straight from the catalogue table.
mapfile -t PATTERNS < <(sed -n 's/^ *{\([0-9]*\), "\([^"]*\)", .*/\1 \2/p' "$ROOT/src/catalogue/catalogue.cpp" |
    awk '$1 != 5 && $1 != 17 && $1 != 44 { print $2 }')
[ "${#PATTERNS[@]}" -eq 52 ] || { echo "expected 52 patterns, got ${#PATTERNS[@]}" >&2; exit 1; }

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
