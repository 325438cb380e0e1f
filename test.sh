#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (CTest, offscreen Qt);
# then the core and vv-scan built for Windows, under wine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/deps.sh"
"$here/scripts/build.sh"
"$here/scripts/build-windows.sh"
build=${VV_BUILD_DIR:-$here/build}
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@" || status=$?
"$here/scripts/test-windows.sh" "$@" || status=$?
exit $status
