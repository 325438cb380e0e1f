#!/usr/bin/env bash
# Starts the program under Xvfb, waits, and saves a screenshot of the screen.
# Usage: scripts/screenshot.sh OUT.png [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "$1"); wait=${2:-3}
exe=${VV_BUILD_DIR:-$here/build}/bin/voze-vornix
xvfb-run -a -s "-screen 0 1024x768x24" bash -c "\"$exe\" & pid=\$!; sleep $wait; import -window root \"$out\"; kill \$pid" 
