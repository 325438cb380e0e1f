#!/usr/bin/env bash
# Cross-builds the core, vv-scan.exe and their tests for Windows (mingw-w64,
# cmake/mingw-w64.cmake) into build-windows/ (or $VV_WINDOWS_BUILD_DIR):
# build-windows/bin/vv-scan.exe is linked statically and needs no DLL of
# its own. GoogleTest is built for mingw once, from Debian's source package.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
build=${VV_WINDOWS_BUILD_DIR:-$here/build-windows}
toolchain=$here/cmake/mingw-w64.cmake
gtest=$build/googletest
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest/install" >/dev/null
  cmake --build "$gtest/build" --parallel "$(nproc)" >/dev/null
  cmake --install "$gtest/build" >/dev/null
fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
cmake -S "$here" -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DGTest_DIR="$gtest/install/lib/cmake/GTest" \
  -DVV_LINUX_BUILD_DIR="${VV_BUILD_DIR:-$here/build}" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
