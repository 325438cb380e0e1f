#!/usr/bin/env bash
# Builds the Debian package into build/package/ (or $VV_BUILD_DIR/package/).
# The package is built in a folder of its own (build-package/, or
# $VV_PACKAGE_BUILD_DIR) configured without the tests and benchmarks, so only
# what the package ships is compiled; ccache shares the objects with build/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VV_BUILD_DIR:-$here/build}
pkgbuild=${VV_PACKAGE_BUILD_DIR:-$here/build-package}
"$here/scripts/deps.sh"
VV_BUILD_DIR=$pkgbuild "$here/scripts/build.sh" -DVV_BUILD_TESTS=OFF -DVV_BUILD_BENCH=OFF
mkdir -p "$build/package"
cpack --config "$pkgbuild/CPackConfig.cmake" -G DEB -B "$build/package" >/dev/null
ls "$build"/package/*.deb
