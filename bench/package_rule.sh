#!/bin/bash
# The cost of passing over the files of installed packages: times a default
# scan of one folder (the whole root file system unless told otherwise) with
# the rule and without it (--no-package-protection), alternating runs with a
# warm cache, and prints medians, the ratio and how many files the rule
# passed over. The lists are read once per process, in the background.
#   bench/package_rule.sh            (DIR=/ RUNS=7 BUILD=build)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
BUILD=${BUILD:-$ROOT/build}
DIR=${DIR:-/}
RUNS=${RUNS:-7}

cmake --build "$BUILD" -j1 --target vv-scan >/dev/null
VV="$BUILD/bin/vv-scan"

declare -A WALL CPU
measure() {
    local name=$1 TIMEFORMAT='%R %U %S' out
    shift
    out=$( { time "$VV" "$@" "$DIR" >/dev/null 2>&1; } 2>&1 )
    read -r real user sys <<<"$out"
    WALL[$name]+="$real "
    CPU[$name]+="$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }') "
}
"$VV" "$DIR" >/dev/null 2>&1 || true  # warm the cache
for ((i = 1; i <= RUNS; i++)); do
    measure with
    measure without --no-package-protection
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
W1=$(echo "${WALL[with]}" | median) W0=$(echo "${WALL[without]}" | median)
C1=$(echo "${CPU[with]}" | median) C0=$(echo "${CPU[without]}" | median)
echo "default scan of $DIR, $RUNS alternating runs each, medians in seconds"
printf '%-8s %8s %8s   %s\n' rule wall cpu "wall times"
printf '%-8s %8.3f %8.3f   %s\n' with "$W1" "$C1" "${WALL[with]}"
printf '%-8s %8.3f %8.3f   %s\n' without "$W0" "$C0" "${WALL[without]}"
awk -v a="$W1" -v b="$W0" -v c="$C1" -v d="$C0" \
    'BEGIN { printf "with / without: wall x%.3f (%+.1f%%), cpu x%.3f (%+.1f%%)\n", a / b, (a / b - 1) * 100, c / d, (c / d - 1) * 100 }'
"$VV" --stats "$DIR" 2>&1 >/dev/null | sed 's/^/with the rule: /'
