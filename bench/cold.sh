#!/bin/bash
# Times the first walk after the caches are dropped: vv-scan (default filter
# and readers, and with no readers), the bare one-thread getdents walk, fd
# with eight threads and find, alternating, with `echo 3 > drop_caches`
# before every run. Needs root.
#   bench/cold.sh [TREE...]      (default: /usr and the generated tree; RUNS=3 READERS=)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
RUNS=${RUNS:-3}
GENTREE=${GENTREE:-/var/tmp/vv-bench-tree}

if [ "$(id -u)" -ne 0 ]; then
    echo "cold.sh drops the page cache (/proc/sys/vm/drop_caches) and so needs root; run it as root" >&2
    exit 2
fi
source "$HERE/lib.sh"
make_tree "$GENTREE"

TREES=("$@")
[ ${#TREES[@]} -gt 0 ] || TREES=(/usr "$GENTREE")
read -r -a TOOLS <<<"${TOOLS:-bare vv vvw vv1 fd find}"

drop() { sync; echo 3 >/proc/sys/vm/drop_caches; }
for tree in "${TREES[@]}"; do
    declare -A WALL=()
    for ((i = 1; i <= RUNS; i++)); do
        for t in "${TOOLS[@]}"; do
            drop
            s=$(date +%s.%N)
            "run_$t" "$tree"
            WALL[$t]+="$(awk -v a="$s" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }') "
        done
    done
    echo "cold cache: $tree ($("$BUILD/bench/barewalk" "$tree") entries), $RUNS alternating runs each," \
        "caches dropped before every run, vv-scan readers: ${READERS:-default $("$BUILD/bin/vv-scan" --stats --filter x "$HERE" 2>&1 >/dev/null | sed -n 's/.*readers \([0-9]*\).*/\1/p')}"
    load_note
    BARE=$(echo "${WALL[bare]:-${WALL[${TOOLS[0]}]}}" | median)
    printf '%-5s %8s %7s   %s\n' tool median "ratio to ${TOOLS[0]}" "wall times"
    for t in "${TOOLS[@]}"; do
        w=$(echo "${WALL[$t]}" | median)
        printf '%-5s %8.3f %7s   %s\n' "$t" "$w" "x$(ratio "$w" "$BARE")" "${WALL[$t]}"
    done
    unset WALL
done
