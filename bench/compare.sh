#!/bin/bash
# Times vv-scan against the floor (a bare getdents64 walker), fd and find on
# one generated tree with a warm cache, and checks that vv-scan reports the
# same set of files as find.
#   bench/compare.sh            (ENTRIES=1000000 RUNS=5 TREE=/var/tmp/vv-bench-tree BUILD=build)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
RUNS=${RUNS:-5}
TREE=${TREE:-/var/tmp/vv-bench-tree}
source "$HERE/lib.sh"
cc -O2 -pthread -o "$BUILD/bench/splitwalk" "$HERE/splitwalk.c"
make_tree "$TREE"

run_bare()  { "$BUILD/bench/barewalk" "$TREE" >/dev/null; }
# The same walk shared out over one thread a core with no hand-overs, each
# folder looked at before it is opened and once more after (as the scanner
# does with readers): what this machine lets any parallel walk of ours reach.
run_split() { LOOKS=2 "$BUILD/bench/splitwalk" "$TREE" "$(nproc)" >/dev/null; }
run_vv()    { "$BUILD/bin/vv-scan" --no-user-lists "${VV_READERS_ARGS[@]}" -0 "$TREE" >/dev/null; }
run_vv1()   { "$BUILD/bin/vv-scan" --no-user-lists --readers 0 -0 "$TREE" >/dev/null; }
run_vvw()   { "$BUILD/bin/vv-scan" --no-user-lists "${VV_READERS_ARGS[@]}" --no-package-protection -0 "$TREE" >/dev/null; }
run_fd()    { fdfind -u -i --one-file-system -t f -t l -0 "$REGEX" "$TREE" >/dev/null; }
run_find()  { LC_ALL=C.UTF-8 find "$TREE" -xdev \( -type f -o -type l \) \( "${FIND_ARGS[@]}" \) -print0 >/dev/null; }
TOOLS=(bare split vv vvw vv1 fd find)

# Wall-clock and CPU (user + system) seconds of each run; on a shared
# machine the CPU figures are the steadier ones.
declare -A WALL CPU
measure() {
    local TIMEFORMAT='%R %U %S' out
    out=$( { time "run_$1"; } 2>&1 )
    read -r real user sys <<<"$out"
    WALL[$1]+="$real "
    CPU[$1]+="$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }') "
}
for t in "${TOOLS[@]}"; do "run_$t"; done  # warm the cache
for ((i = 1; i <= RUNS; i++)); do
    for t in "${TOOLS[@]}"; do measure "$t"; done
done

echo "tree: $TREE ($("$BUILD/bench/barewalk" "$TREE") entries), $RUNS alternating runs each, medians in seconds," \
    "vv = vv-scan ${READERS:+--readers $READERS}(default readers unless given), vvw = the same with" \
    "--no-package-protection, vv1 = vv-scan --readers 0, split = the bare walk shared out over $(nproc) threads" \
    "with the scanner's two looks a folder (bench/splitwalk.c)"
load_note
BARE_WALL=$(echo "${WALL[bare]}" | median)
BARE_CPU=$(echo "${CPU[bare]}" | median)
printf '%-5s %8s %7s %8s %7s   %s\n' tool wall ratio cpu ratio "wall times"
for t in "${TOOLS[@]}"; do
    w=$(echo "${WALL[$t]}" | median)
    c=$(echo "${CPU[$t]}" | median)
    printf '%-5s %8.3f %7s %8.3f %7s   %s\n' "$t" "$w" "x$(ratio "$w" "$BARE_WALL")" "$c" "x$(ratio "$c" "$BARE_CPU")" "${WALL[$t]}"
done

# Peak memory of vv-scan, on the tree and on one folder of a million files.
FLAT=${FLAT:-/var/tmp/vv-bench-flat}
if [ ! -e "$FLAT.done" ]; then
    rm -rf "$FLAT"
    mkdir -p "$FLAT"
    cc -O2 -x c -o "$BUILD/bench/genflat" - <<'C'
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
int main(int argc, char** argv) {
    if (chdir(argv[1]) != 0) return 2;
    char name[64];
    for (int i = 0; i < 1000000; ++i) {
        snprintf(name, sizeof name, i % 100 == 0 ? "file%07d.tmp" : "file%07d.dat", i);
        int fd = open(name, O_CREAT | O_WRONLY, 0644);
        if (fd < 0) return 1;
        close(fd);
    }
    return 0;
}
C
    "$BUILD/bench/genflat" "$FLAT"
    touch "$FLAT.done"
fi
peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'; }
echo "peak memory of vv-scan (maximum resident set, KiB): tree $(peak "$BUILD/bin/vv-scan" --no-user-lists "${VV_READERS_ARGS[@]}" -0 "$TREE")," \
    "one folder of 1,000,000 files $(peak "$BUILD/bin/vv-scan" --no-user-lists "${VV_READERS_ARGS[@]}" -0 "$FLAT");" \
    "with --readers 0: $(peak "$BUILD/bin/vv-scan" --no-user-lists --readers 0 -0 "$TREE"), $(peak "$BUILD/bin/vv-scan" --no-user-lists --readers 0 -0 "$FLAT")"

# vv-scan must report exactly what find reports, with the one rule of what
# counts as a finding that a name pattern cannot say: a ".pf" file only in a
# path holding "Prefetch".
VV_SET=$(mktemp) FIND_SET=$(mktemp)
"$BUILD/bin/vv-scan" --no-user-lists -0 "$TREE" | sort -z >"$VV_SET"
LC_ALL=C.UTF-8 find "$TREE" -xdev \( -type f -o -type l \) \( "${FIND_ARGS[@]}" \) \
    ! \( -iname '*.pf' ! -path '*Prefetch*' \) -print0 | sort -z >"$FIND_SET"
if cmp -s "$VV_SET" "$FIND_SET"; then
    echo "same set as find: $(tr -cd '\0' <"$VV_SET" | wc -c) files"
else
    echo "DIFFERENT sets: vv-scan $(tr -cd '\0' <"$VV_SET" | wc -c), find $(tr -cd '\0' <"$FIND_SET" | wc -c)"
    diff <(tr '\0' '\n' <"$VV_SET") <(tr '\0' '\n' <"$FIND_SET") | head -20
    rm -f "$VV_SET" "$FIND_SET"
    exit 1
fi
rm -f "$VV_SET" "$FIND_SET"
