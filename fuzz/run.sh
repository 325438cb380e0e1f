#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer with leak
# checking, UndefinedBehaviorSanitizer) into build-fuzz/ and runs them.
#
#   fuzz/run.sh TARGET SECONDS [RUNS]   one target for SECONDS (0: no time limit),
#                                       stopping early after RUNS executions
#   fuzz/run.sh all SECONDS             every target in turn
#   fuzz/run.sh SECONDS                 the same as "all SECONDS"
#
# Each target starts from its stored corpus (fuzz/corpus/TARGET); inputs that
# reach new code are merged back into it at the end, and every crash, leak or
# timeout reproducer lands in fuzz/crashes/TARGET/, which the normal build's
# CTest replays. Runs niced: the machine is shared, so the time limit per
# input is generous (a starved process is not a hang).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
out="${VV_FUZZ_BUILD_DIR:-$root/build-fuzz}"

if [[ $# -ge 1 && "$1" =~ ^[0-9]+$ ]]; then set -- all "$@"; fi
target="${1:-all}"
seconds="${2:-120}"
runs="${3:--1}"

# clang and its fuzzer runtime are needed only here, not by the normal build.
cxx="${CXX_FUZZ:-clang++-14}"
if ! command -v "$cxx" >/dev/null || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo=(); [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get install -y -o DPkg::Lock::Timeout=600 clang-14 libclang-rt-14-dev
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
generator=()
command -v ninja >/dev/null && [[ ! -f "$out/Makefile" ]] && generator=(-G Ninja)
cmake -S "$root" -B "$out" "${generator[@]}" "${launcher[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVV_FUZZ=ON -DVV_BUILD_TESTS=OFF -DVV_BUILD_BENCH=OFF >/dev/null

# The longest input worth trying per target (VV_FUZZ_MAX_LEN overrides it).
# Longer inputs reach nothing new and only slow each execution down.
max_len_for() {
  case "$1" in
    # Patterns are cut at 64 bytes and names at 300: four full patterns and
    # two names past the filter's 256-byte stack buffer fit.
    wildcard_fuzz) echo 1024 ;;
    # Each line is read on its own: a BOM, both decodings and a dozen
    # entries fit.
    language_file_fuzz) echo 512 ;;
    # A "False" on every one of the 55 type rows fits (330 bytes).
    list_files_fuzz) echo 512 ;;
    # About ten mountinfo lines; the stored corpus's longest table (661
    # bytes) reaches an edge that 512 bytes did not.
    mount_table_fuzz) echo 768 ;;
    # GIF files need room for a few frames; the settings values are cheap.
    *) echo 2048 ;;
  esac
}

targets=()
if [[ "$target" == all ]]; then
  for src in "$here"/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
else
  [[ -f "$here/$target.cpp" ]] || { echo "no fuzz target $target" >&2; exit 2; }
  targets=("$target")
fi
nice cmake --build "$out" --parallel "$(nproc)" --target "${targets[@]}"

for t in "${targets[@]}"; do
  corpus="$here/corpus/$t"
  crashes="$here/crashes/$t"
  work="$out/$t-corpus"
  mkdir -p "$corpus" "$crashes" "$work"
  max_len="${VV_FUZZ_MAX_LEN:-$(max_len_for "$t")}"
  echo "== $t: up to $seconds s, $runs runs, inputs up to $max_len bytes"
  ( cd "$out" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
      nice -n 10 "./$t" -max_total_time="$seconds" -runs="$runs" -max_len="$max_len" -timeout=120 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "$corpus" 2>&1 ) \
    | tee "$out/$t.log" \
    | grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb|#[0-9]+ *DONE)|ERROR|SUMMARY|crash-|leak-|timeout-|differs" || true
  # Keep only the inputs that add coverage to the stored corpus.
  ( cd "$out" && nice -n 10 "./$t" -merge=1 -max_len="$max_len" "$corpus" "$work" >/dev/null 2>&1 ) || true
  rmdir "$crashes" 2>/dev/null || true
done
