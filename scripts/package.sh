#!/usr/bin/env bash
# Builds the Debian package into build/package/ (or $VV_BUILD_DIR/package/).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VV_BUILD_DIR:-$here/build}
"$here/scripts/deps.sh"
"$here/scripts/build.sh"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/package" >/dev/null
ls "$build"/package/*.deb
