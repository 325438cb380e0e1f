#!/usr/bin/env bash
# Builds the GIF fuzz targets with clang's libFuzzer and AddressSanitizer
# (leak checking included) and runs each for a bounded time.
#
#   fuzz/run.sh [seconds per target, default 120]
# Needs clang-14 and libclang-rt-14-dev; Qt from qt6-base-dev.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
out="$root/build-fuzz"
seconds="${1:-120}"
mkdir -p "$out"

cxx="${CXX_FUZZ:-clang++-14}"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" $(pkg-config --cflags Qt6Gui))
libs=($(pkg-config --libs Qt6Gui))
core=("$root"/src/controls/gif_splitter.cpp "$root"/src/controls/gif_frame_decoder.cpp
      "$root"/src/controls/gif_frames.cpp "$root"/src/controls/gif_playback.cpp)

"$cxx" "${flags[@]}" -fPIC "$here/gif_split_fuzz.cpp" "$root/src/controls/gif_splitter.cpp" -o "$out/gif_split_fuzz"
"$cxx" "${flags[@]}" -fPIC "$here/gif_frames_fuzz.cpp" "${core[@]}" "${libs[@]}" -o "$out/gif_frames_fuzz"

# Seeds: the shipped animation and a few files written by our own encoder's
# generator, so the fuzzer starts from well-formed GIFs.
corpus="$out/corpus"
mkdir -p "$corpus"
cp "$root/data/loading.gif" "$corpus/"
if command -v convert >/dev/null; then
  convert -size 9x7 xc:red -page 20x10+3+2 \( -size 5x5 xc:none -fill blue -draw "point 2,2" -set page +11+4 -set dispose background \) -loop 0 "$corpus/im.gif"
fi

for target in gif_split_fuzz gif_frames_fuzz; do
  mkdir -p "$out/$target-corpus"
  echo "== $target: $seconds s"
  ( cd "$out" && ASAN_OPTIONS=detect_leaks=1 "./$target" -max_total_time="$seconds" -max_len=65536 \
      -rss_limit_mb=2048 -print_final_stats=1 "$out/$target-corpus" "$corpus" 2>&1 ) \
    | grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ *DONE)|ERROR|SUMMARY|crash-|leak-" || true
done
