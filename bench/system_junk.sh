#!/bin/bash
# What this platform's junk types find on the machine the script runs on, by
# type (files, bytes, seconds), for a default scan of the root file system
# and for the quick scan of the known places (--places), beside the preview
# of the Linux cleaner bleachbit for the matching cleaners, bytes per kind.
# Then a fixture home of realistic files (a git checkout with tracked *.err
# and *.bak files, a password database's backup, data files with catalogue
# extensions, editor backups, core dumps, thumbnails, partial downloads) is
# made and scanned: every junk file must be found and nothing the user keeps.
#   bench/system_junk.sh           (BUILD=build FIXTURE=$TMPDIR/vv-fixture-home)
# The default scan walks every folder of the root file system outside the
# temporary ones (/tmp, /var/tmp); SCAN_ROOTS="DIR..." walks those instead.
# Exit status 1 when the fixture check fails.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
BUILD=${BUILD:-$ROOT/build}
if [ -z "${SCAN_ROOTS:-}" ]; then
    SCAN_ROOTS=""
    for d in /* /var/*; do
        case "$d" in /tmp | /var | /var/tmp | /proc | /sys | /dev | /run) continue ;; esac
        [ -d "$d" ] && [ ! -L "$d" ] && SCAN_ROOTS+="$d "
    done
fi
FIXTURE=${FIXTURE:-${TMPDIR:-/tmp}/vv-fixture-home}
VV="$BUILD/bin/vv-scan"
[ -x "$VV" ] || cmake --build "$BUILD" --target vv-scan >/dev/null
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# --- vv-scan by type -------------------------------------------------------------
# Runs vv-scan with --csv and the given arguments; writes the CSV and the
# seconds it took.
scan() {
    local name=$1
    shift
    local start end
    start=$(date +%s.%N)
    "$VV" --no-user-lists --csv "$@" >"$WORK/$name.csv" 2>"$WORK/$name.err" || true
    cp "$WORK/$name.err" "${TMPDIR:-/tmp}/vv-system-junk.$name.err" 2>/dev/null || true
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }' >"$WORK/$name.seconds"
}

# shellcheck disable=SC2086
scan default $SCAN_ROOTS
scan places --places
scan places --places  # warm: the time of the second run counts
scan places_all --places --types all

# --- bleachbit's preview, one cleaner at a time --------------------------------------
CLEANERS="apt.clean thumbnails.cache system.rotated_logs system.cache system.trash deepscan.backup deepscan.vim_swap_user"
if command -v bleachbit >/dev/null; then
    for c in $CLEANERS; do
        bleachbit --preview "$c" >"$WORK/bb.$c" 2>/dev/null || true
    done
    BB=yes
else
    BB=no
    echo "bleachbit is not installed (apt-get install bleachbit): its column stays empty" >&2
fi

python3 - "$WORK" "$BB" "$CLEANERS" <<'PY'
import csv, os, re, sys
work, bb, cleaners = sys.argv[1], sys.argv[2] == "yes", sys.argv[3].split()

def by_type(name):
    out = {}
    with open(os.path.join(work, name + ".csv"), newline="", encoding="utf-8", errors="replace") as f:
        rows = csv.reader(f)
        header = next(rows, None)
        for r in rows:
            if len(r) < 5:
                continue
            reason = r[4].split("; ")[0]
            kind = reason.split(" \u2014 ", 1)[-1]
            files, size = out.get(kind, (0, 0))
            out[kind] = (files + 1, size + int(r[2] or 0))
    secs = open(os.path.join(work, name + ".seconds")).read().strip()
    return out, secs

def mb(n):
    return "%.1f MB" % (n / 1e6) if n >= 1e5 else "%.1f kB" % (n / 1e3)

runs = [("default scan", "default"), ("--places", "places"), ("--places, all types", "places_all")]
results = [(label,) + by_type(name) for label, name in runs]
kinds = sorted({k for _, r, _ in results for k in r})
print("| type | " + " | ".join(f"{label}: files, bytes" for label, _, _ in results) + " |")
print("|---|" + "---|" * len(results))
for k in kinds:
    cells = []
    for _, r, _ in results:
        f, s = r.get(k, (0, 0))
        cells.append(f"{f}, {mb(s)}" if f else "-")
    print(f"| {k} | " + " | ".join(cells) + " |")
tot = []
for _, r, secs in results:
    tot.append(f"{sum(f for f, _ in r.values())}, {mb(sum(s for _, s in r.values()))} in {secs} s")
print("| **total** | " + " | ".join(tot) + " |")

if bb:
    # The kinds compared: each bleachbit cleaner beside the type that does its work.
    match = {
        "apt.clean": ["Downloaded package files"],
        "thumbnails.cache": ["Thumbnail cache"],
        "system.rotated_logs": ["Rotated logs"],
        "system.cache": ["Application caches", "Thumbnail cache"],
        "system.trash": ["Old Trash entries"],
        "deepscan.backup": ["Backup Files", "Editor backups and swap files"],
        "deepscan.vim_swap_user": ["Editor backups and swap files"],
    }
    units = {"B": 1, "kB": 1e3, "KB": 1e3, "MB": 1e6, "GB": 1e9, "TB": 1e12, "KiB": 1024, "MiB": 1024**2, "GiB": 1024**3}
    print()
    print("| bleachbit cleaner | its preview: files, bytes | vv-scan type(s) | default scan | --places, all types |")
    print("|---|---|---|---|---|")
    for c in cleaners:
        text = open(os.path.join(work, "bb." + c), errors="replace").read()
        m = re.search(r"Disk space to be recovered:\s*([\d.,]+)\s*(\w+)", text)
        n = re.search(r"Files to be deleted:\s*(\d+)", text)
        size = float(m.group(1).replace(",", "")) * units.get(m.group(2), 1) if m else 0
        files = int(n.group(1)) if n else 0
        ours = []
        for _, r, _ in (results[0], results[2]):
            f = sum(r.get(k, (0, 0))[0] for k in match[c])
            s = sum(r.get(k, (0, 0))[1] for k in match[c])
            ours.append(f"{f}, {mb(s)}")
        print(f"| {c} | {files}, {mb(size)} | {' + '.join(match[c])} | {ours[0]} | {ours[1]} |")
PY

# --- the fixture home ------------------------------------------------------------------
rm -rf "$FIXTURE"
mkdir -p "$FIXTURE"
"$HERE/make_fixture_home.sh" "$FIXTURE"
start=$(date +%s.%N)
"$VV" --no-user-lists "$FIXTURE" >"$WORK/fixture.out" 2>"$WORK/fixture.err" || true
end=$(date +%s.%N)
echo
echo "fixture home: $(find "$FIXTURE" -type f | wc -l) files, $(du -sh "$FIXTURE" | cut -f1); default scan $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') s"
status=0
while IFS= read -r kept; do
    if grep -qxF "$FIXTURE/$kept" "$WORK/fixture.out"; then
        echo "LISTED, but a user keeps it: $kept"
        status=1
    fi
done <"$FIXTURE.keep"
missed=0
while IFS= read -r junk; do
    if ! grep -qxF "$FIXTURE/$junk" "$WORK/fixture.out"; then
        echo "junk not found: $junk"
        missed=$((missed + 1))
    fi
done <"$FIXTURE.junk"
echo "kept files listed: $([ $status = 0 ] && echo none || echo some); junk found: $(( $(wc -l <"$FIXTURE.junk") - missed )) of $(wc -l <"$FIXTURE.junk"); listed in all: $(wc -l <"$WORK/fixture.out")"
[ $missed = 0 ] || status=1
exit $status
