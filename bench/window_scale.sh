#!/bin/bash
# How the window's scan scales with the number of findings: for each count,
# a tree of gentree's ~200,000 entries topped up with empty "*.old" files
# spread over its folders until vv-scan reports that many findings; then
# RUNS alternating runs of vv-scan and window_scan on it (warm cache).
# Prints, per count, the medians: vv-scan seconds, window seconds and their
# ratio (wall clock, and processor time, which other work on a loaded
# machine disturbs less), the longest time the window went without handling
# events with the processor time its thread spent in that gap, the most
# processor time of any one gap (the longest pause of the window's own
# making, which a loaded machine stretches but does not make), and the
# window's peak resident memory. Below each count's line, the ratios of each
# pair of runs (one vv-scan run and the window run right after it) and their
# medians: on a machine whose load changes during the runs, a pair is timed
# under about the same load, where the medians of all runs need not be.
# FRESH=1 gives every run an empty cache folder, as after a package change:
# both programs then read the package lists rather than the kept set.
#   bench/window_scale.sh   (RUNS=3 COUNTS="10000 100000 1000000" FRESH=0 BUILD=build TREES=/var/tmp/vv-scale)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
BUILD=${BUILD:-$ROOT/build}
RUNS=${RUNS:-3}
COUNTS=${COUNTS:-"10000 100000 1000000"}
TREES=${TREES:-/var/tmp/vv-scale}
FRESH=${FRESH:-0}

cmake --build "$BUILD" -j1 --target vv-scan gentree window_scan >/dev/null

median() { tr ' ' '\n' | grep . | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
seconds() { local TIMEFORMAT='%R %U %S'; { time "$@" >/dev/null 2>&1; } 2>&1; }
# Runs a command with an empty cache folder when FRESH=1.
fresh() {
    if [ "$FRESH" = 1 ]; then
        local cache status=0
        cache=$(mktemp -d /var/tmp/vv-scale-cache-XXXXXX)
        XDG_CACHE_HOME=$cache "$@" || status=$?
        rm -rf "$cache"
        return $status
    fi
    "$@"
}
found() { "$BUILD/bin/vv-scan" -0 "$1" | tr -cd '\0' | wc -c; }

make_tree() {
    local tree=$1 want=$2
    [ -e "$tree.done" ] && return
    rm -rf "$tree"
    "$BUILD/bench/gentree" "$tree" 192000 >/dev/null
    local have
    have=$(found "$tree")
    find "$tree/tree" -type d | sort |
        awk -v n=$((want - have)) '{ d[NR] = $0 } END { for (i = 0; i < n; i++) printf "%s/extra%07d.old%c", d[i % NR + 1], i, 0 }' |
        xargs -0 -r touch
    touch "$tree.done"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores; fresh cache folder: $FRESH"
printf '%-9s %-9s %-9s %-7s %-9s %-9s %-7s %-22s %-10s %-10s\n' findings vv-scan window ratio vv-cpu win-cpu ratio \
    "longest_gap (its cpu)" busiest peak_rss
for count in $COUNTS; do
    tree=$TREES-$count
    make_tree "$tree" "$count"
    found "$tree" >/dev/null  # warm the cache
    vv="" vvcpu="" win="" wincpu="" gap="" gapcpu="" busy="" rss="" pairs="" paircpu="" n=0
    for ((i = 1; i <= RUNS; i++)); do
        read -r real user sys < <(seconds fresh "$BUILD/bin/vv-scan" -0 "$tree")
        vv+="$real "
        vvcpu+="$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') "
        out=$(fresh "$BUILD/bench/window_scan" "$tree" 2>/dev/null)
        win+="$(echo "$out" | field window_scan_s) "
        wincpu+="$(echo "$out" | field cpu_s) "
        gap+="$(echo "$out" | field max_gap_ms) "
        gapcpu+="$(echo "$out" | field max_gap_cpu_ms) "
        busy+="$(echo "$out" | field max_busy_ms) "
        rss+="$(echo "$out" | field peak_rss_mb) "
        n=$(echo "$out" | field findings)
        pairs+="$(awk -v a="$(echo "$out" | field window_scan_s)" -v b="$real" 'BEGIN { printf "%.3f", (b > 0) ? a / b : 0 }') "
        paircpu+="$(awk -v a="$(echo "$out" | field cpu_s)" -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", (u + s > 0) ? a / (u + s) : 0 }') "
    done
    mv=$(echo "$vv" | median) mw=$(echo "$win" | median)
    cv=$(echo "$vvcpu" | median) cw=$(echo "$wincpu" | median)
    ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > 0) ? a / b : 0 }'; }
    printf '%-9s %-9.3f %-9.3f x%-6.2f %-9.3f %-9.3f x%-6.2f %-22s %-10s %-10s\n' "$n" "$mv" "$mw" "$(ratio "$mw" "$mv")" \
        "$cv" "$cw" "$(ratio "$cw" "$cv")" "$(echo "$gap" | median) ms ($(echo "$gapcpu" | median) ms)" \
        "$(echo "$busy" | median) ms" "$(echo "$rss" | median) MB"
    echo "  runs: vv-scan $vv| window $win| vv-scan cpu $vvcpu| window cpu $wincpu| gaps $gap| gap cpu $gapcpu|" \
        "busiest $busy| rss $rss"
    echo "  pairs: wall x$(echo "$pairs" | median) ($pairs) | cpu x$(echo "$paircpu" | median) ($paircpu)"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
