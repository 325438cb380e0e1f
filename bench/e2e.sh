#!/bin/bash
# Whole-window benchmarks, medians of RUNS alternating runs:
#  - a scan from the main window (window_scan) against vv-scan on one tree of
#    about 200,000 entries with 10,000 findings, and the longest time the
#    window went without handling events during the scan;
#  - the removal of COUNT ticked rows into the Trash (window_removal) against
#    one `gio trash` call for the same number of files.
# The screenshots of the first runs go to SHOTS.
#   bench/e2e.sh     (RUNS=5 COUNT=10000 TREE=/var/tmp/vv-e2e-tree BUILD=build SHOTS=docs/screenshots)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
BUILD=${BUILD:-$ROOT/build}
RUNS=${RUNS:-5}
COUNT=${COUNT:-10000}
TREE=${TREE:-/var/tmp/vv-e2e-tree}
SHOTS=${SHOTS:-$ROOT/docs/screenshots}
WORK=${WORK:-/var/tmp/vv-e2e-work}
FINDINGS=10000

if ! command -v gio >/dev/null; then
    apt-get install -y -o DPkg::Lock::Timeout=600 libglib2.0-bin >/dev/null
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j1 --target vv-scan gentree window_scan window_removal >/dev/null

# The tree: gentree's ~1% junk, topped up with "*.old" files spread over its
# folders until vv-scan reports FINDINGS files.
if [ ! -e "$TREE.done" ]; then
    rm -rf "$TREE"
    "$BUILD/bench/gentree" "$TREE" 192000 >/dev/null
    have=$("$BUILD/bin/vv-scan" -0 "$TREE" | tr -cd '\0' | wc -c)
    mapfile -t DIRS < <(find "$TREE/tree" -type d | sort)
    for ((i = 0; i < FINDINGS - have; i++)); do
        printf '%s/extra%05d.old\0' "${DIRS[i % ${#DIRS[@]}]}" "$i"
    done | xargs -0 -r touch
    touch "$TREE.done"
fi
echo "tree: $TREE, $(find "$TREE" | wc -l) entries, vv-scan finds $("$BUILD/bin/vv-scan" -0 "$TREE" | tr -cd '\0' | wc -c)"
mkdir -p "$SHOTS"

median() { tr ' ' '\n' | grep . | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
seconds() { local TIMEFORMAT='%R'; { time "$@" >/dev/null 2>&1; } 2>&1; }

declare -A T
"$BUILD/bin/vv-scan" -0 "$TREE" >/dev/null  # warm the cache
for ((i = 1; i <= RUNS; i++)); do
    T[vv]+="$(seconds "$BUILD/bin/vv-scan" -0 "$TREE") "
    out=$("$BUILD/bench/window_scan" "$TREE" $([ "$i" = 1 ] && echo "$SHOTS") 2>/dev/null)
    T[win]+="$(echo "$out" | field window_scan_s) "
    T[gap]+="$(echo "$out" | field max_gap_ms) "
    FOUND=$(echo "$out" | field findings)
done

fresh() { rm -rf "$WORK"; mkdir -p "$WORK"; }
# As many files to each gio call as one command line takes: 100,000 names
# are more than one exec allows.
gio_trash_all() {
    find "$WORK/files" -type f -print0 | HOME="$WORK/home" XDG_DATA_HOME="$WORK/data" xargs -0 gio trash --
}
for ((i = 1; i <= RUNS; i++)); do
    fresh
    out=$("$BUILD/bench/window_removal" "$WORK" "$COUNT" $([ "$i" = 1 ] && echo "$SHOTS") 2>/dev/null) ||
        { echo "removal failed: $out" >&2; exit 1; }
    T[rm]+="$(echo "$out" | field window_removal_s) "
    T[rmgap]+="$(echo "$out" | field max_gap_ms) "
    fresh
    mkdir -p "$WORK/files" "$WORK/data" "$WORK/home"
    (cd "$WORK/files" && seq 0 $((COUNT - 1)) | sed 's/.*/junk&.tmp/' | xargs touch)
    T[gio]+="$(seconds gio_trash_all) "
    left=$(find "$WORK/files" -type f | wc -l)
    [ "$left" = 0 ] || { echo "gio left $left files" >&2; exit 1; }
done
rm -rf "$WORK"

m() { echo "${T[$1]}" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "medians of $RUNS runs, seconds"
printf 'scan     vv-scan %.3f   window %.3f (x%s, goal <= x1.3)   longest event gap %s ms (goal < 50)   findings in the window %s\n' \
    "$(m vv)" "$(m win)" "$(ratio "$(m win)" "$(m vv)")" "$(m gap)" "$FOUND"
printf 'removal  gio trash %.3f   window %.3f (x%s, goal <= x1)   longest event gap %s ms   (%s files)\n' \
    "$(m gio)" "$(m rm)" "$(ratio "$(m rm)" "$(m gio)")" "$(m rmgap)" "$COUNT"
echo "all runs: vv-scan ${T[vv]}| window scan ${T[win]}| removal ${T[rm]}| gio ${T[gio]}"
echo "screenshots: $SHOTS"
