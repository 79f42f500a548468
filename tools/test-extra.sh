#!/usr/bin/env bash
# The checks beyond the ordinary test run:
# - a ThreadSanitizer build of the threaded tests listed in tests/tsan.txt
#   (lines: "<test program> <gtest filter>");
# - a bounded libFuzzer run of every fuzz target (clang), FUZZ_SECONDS each.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)
export LIBGL_ALWAYS_SOFTWARE=1
# Any sanitizer report fails the run; only third-party libraries' leaks are suppressed.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt"

tsan_targets=$(grep -v '^#' tests/tsan.txt 2>/dev/null | awk 'NF{print $1}' | sort -u || true)
if [ -n "$tsan_targets" ]; then
  if [ ! -f build-tsan/build.ninja ]; then
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSLV_SANITIZE=thread -DSLV_BUILD_BENCHMARKS=OFF
  fi
  cmake --build build-tsan -j "$JOBS" --target $tsan_targets
  failed=0
  while read -r prog filter; do
    [ -z "$prog" ] && continue
    case "$prog" in \#*) continue;; esac
    echo "== ThreadSanitizer: $prog --gtest_filter=$filter"
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
      xvfb-run -a -s "-screen 0 1280x800x24" \
      "build-tsan/tests/$prog" --gtest_filter="$filter" || failed=1
  done < tests/tsan.txt
  [ $failed -eq 0 ] || { echo "ThreadSanitizer run failed"; exit 1; }
fi

targets=$(grep -oE '[A-Za-z0-9_]+\.cpp' fuzz/sources.cmake 2>/dev/null | sed 's/\.cpp$//' || true)
if [ -n "$targets" ]; then
  if [ ! -f build-fuzz/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSLV_BUILD_FUZZERS=ON
  fi
  cmake --build build-fuzz -j "$JOBS" --target $targets
  for t in $targets; do
    corpus=build/fuzz-corpus/$t
    mkdir -p "$corpus" build-fuzz/crashes
    echo "== fuzzing $t for ${FUZZ_SECONDS:-60} s"
    "build-fuzz/fuzz/$t" -max_total_time="${FUZZ_SECONDS:-60}" -rss_limit_mb=2048 \
      -artifact_prefix=build-fuzz/crashes/ "$corpus" > "build-fuzz/$t.log" 2>&1 \
      || { tail -50 "build-fuzz/$t.log"; echo "fuzz target $t failed"; exit 1; }
    tail -2 "build-fuzz/$t.log"
  done
fi
echo "extra checks passed"
