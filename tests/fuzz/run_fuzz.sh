#!/bin/sh
# Builds the libFuzzer target with clang (ASan, UBSan) in build-fuzz and runs
# it for the given number of seconds, one process. Exits non-zero when the
# lookup crashes, hangs, trips a sanitizer or differs from the plain model;
# the input that did it is left in build-fuzz/fuzz-artifacts/.
# Usage: tests/fuzz/run_fuzz.sh SECONDS [extra libFuzzer options]
#   tests/fuzz/run_fuzz.sh 60      the bounded run of the test command
#   tests/fuzz/run_fuzz.sh 3600    a long run; new inputs it finds stay in
#                                  build-fuzz/fuzz-corpus for the next run
set -eu
seconds=${1:?usage: run_fuzz.sh SECONDS [libFuzzer options]}
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${HORONE_FUZZ_BUILD:-$root/build-fuzz}
jobs=$(nproc 2>/dev/null || echo 2)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHORONE_FUZZ=ON -DHORONE_GUI=OFF -DHORONE_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_lookup

# The checked-in seeds stay as they are; new inputs go to the build folder.
corpus=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
mkdir -p "$corpus" "$artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if "$build/tests/fuzz/fuzz_lookup" -max_total_time="$seconds" -rss_limit_mb=2048 \
  -timeout=60 -use_value_profile=1 -print_final_stats=1 -dict="$root/tests/fuzz/lookup.dict" \
  -artifact_prefix="$artifacts/" "$@" "$corpus" "$root/tests/fuzz/corpus"; then
  echo "fuzz_lookup: no failure in $seconds s"
else
  echo "fuzz_lookup: FAILED; the input is in $artifacts/" >&2
  exit 1
fi
