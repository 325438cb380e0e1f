#!/bin/bash
# vv-scan.exe under wine against the Linux vv-scan on the same generated
# tree (bench/gentree), warm cache, package protection off for both: the
# median wall-clock time of each, their ratio, and whether both report the
# same findings. Names that are not valid UTF-8 have no UTF-16 form; wine
# shows them under other names, so the comparison leaves them out and says
# how many there were. Nothing is tuned for wine: this is what it costs.
#   bench/windows_vs_linux.sh   (ENTRIES=100000 RUNS=3 TREE=/var/tmp/vv-bench-tree
#                                BUILD=build WINBUILD=build-windows)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
BUILD=${BUILD:-$ROOT/build}
WINBUILD=${WINBUILD:-$ROOT/build-windows}
ENTRIES=${ENTRIES:-100000}
RUNS=${RUNS:-3}
TREE=${TREE:-/var/tmp/vv-bench-tree-win}

cmake --build "$BUILD" -j1 --target vv-scan gentree >/dev/null
[ -x "$WINBUILD/bin/vv-scan.exe" ] || VV_WINDOWS_BUILD_DIR=$WINBUILD "$ROOT/scripts/build-windows.sh" >/dev/null
if [ ! -e "$TREE.done-$ENTRIES" ]; then
    rm -rf "$TREE" "$TREE".done-*
    "$BUILD/bench/gentree" "$TREE" "$ENTRIES"
    touch "$TREE.done-$ENTRIES"
fi

work=$(mktemp -d)
export VV_WINEPREFIX=${VV_WINEPREFIX:-$work/prefix}
trap '"$ROOT/scripts/wine-run.sh" --stop 2>/dev/null || true; rm -rf "$work"' EXIT
"$ROOT/scripts/wine-run.sh" wineboot -i >/dev/null 2>&1
# Wine's start-up alone, so that the walk's own cost can be told apart.
run_start() { "$ROOT/scripts/wine-run.sh" "$WINBUILD/bin/vv-scan.exe" --version >/dev/null; }
run_linux() { "$BUILD/bin/vv-scan" --no-user-lists --no-package-protection "$TREE" >"$work/linux.out"; }
run_wine()  { "$ROOT/scripts/wine-run.sh" "$WINBUILD/bin/vv-scan.exe" --no-user-lists "Z:$TREE" >"$work/wine.out"; }

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
declare -A WALL
for tool in linux wine start; do
    run_$tool  # warm the cache (and wine's server)
    for ((i = 0; i < RUNS; i++)); do
        s=$(date +%s.%N); run_$tool; e=$(date +%s.%N)
        awk -v s="$s" -v e="$e" 'BEGIN { print e - s }'
    done | median >"$work/$tool.time"
    WALL[$tool]=$(cat "$work/$tool.time")
done

LC_ALL=C grep -av $'[\x80-\xff]' "$work/linux.out" | sed "s|^$TREE||" | sort >"$work/linux.ascii"
LC_ALL=C grep -av $'[\x80-\xff]' "$work/wine.out" | sed "s|^Z:$TREE||" | sort >"$work/wine.ascii"
nonascii=$(LC_ALL=C grep -ac $'[\x80-\xff]' "$work/linux.out" || true)
same=no
cmp -s "$work/linux.ascii" "$work/wine.ascii" && same=yes
printf 'tree: %s entries, %s findings on Linux (%s with non-ASCII names left out of the comparison)\n' \
    "$ENTRIES" "$(wc -l <"$work/linux.out")" "$nonascii"
printf 'Linux vv-scan        %8.3f s\n' "${WALL[linux]}"
printf 'vv-scan.exe (wine)   %8.3f s   (of which starting wine: %.3f s)\n' "${WALL[wine]}" "${WALL[start]}"
printf 'ratio wine / Linux   %8.1f      (walk alone: %.1f)\n' \
    "$(awk -v w="${WALL[wine]}" -v l="${WALL[linux]}" 'BEGIN { print w / l }')" \
    "$(awk -v w="${WALL[wine]}" -v s="${WALL[start]}" -v l="${WALL[linux]}" 'BEGIN { print (w - s) / l }')"
echo "same ASCII-named findings: $same"
