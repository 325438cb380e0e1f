#!/usr/bin/env bash
# Runs the Windows build's tests (CTest label "windows") under wine, in a
# fresh wine prefix in a temporary folder, without a display. Arguments go
# to ctest. Prints how long the prefix took to make and the tests to run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VV_WINDOWS_BUILD_DIR:-$here/build-windows}
work=$(mktemp -d)
export VV_WINEPREFIX=$work/prefix
cleanup() {
  "$here/scripts/wine-run.sh" --stop 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
started=$(date +%s)
"$here/scripts/wine-run.sh" wineboot -i >/dev/null 2>&1
made=$(date +%s)
echo "wine prefix made in $((made - started)) s"
status=0
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -L windows "$@" || status=$?
echo "Windows tests under wine: $(($(date +%s) - made)) s"
exit $status
