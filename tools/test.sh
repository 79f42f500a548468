#!/usr/bin/env bash
# Builds, then runs every test: the unit and window tests under Xvfb, the
# ThreadSanitizer build of the threaded tests and a bounded fuzzing run
# (tools/test-extra.sh). Prints each stage's duration at the end.
# Settings: JOBS (default: the cores this process may use), SLV_WERROR=ON
# (warnings are errors; CI sets it), SLV_UNITY=OFF (one object per file, as
# tools/build.sh), SLV_LINE_TABLES=ON (the engine with line tables only, not
# full debug info: quicker to build; CI sets it), FUZZ_BUDGET_SECONDS (see
# test-extra.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
export JOBS=${JOBS:-$(nproc)}
export LIBGL_ALWAYS_SOFTWARE=1
source tools/stages.sh

run_tests()
{
  mkdir -p build/artifacts
  # Window tests that wait on asynchronous X events (label "x-events") get a
  # second try; every other test fails on its first failure.
  local rc=0
  xvfb-run -a -s "-screen 0 1280x800x24" \
    ctest --test-dir build --output-on-failure -j "$JOBS" -LE "x-events|journeys" || rc=1
  xvfb-run -a -s "-screen 0 1280x800x24" \
    ctest --test-dir build --output-on-failure -j "$JOBS" -L x-events --repeat until-pass:2 || rc=1
  return $rc
}

stage install bash tools/install-deps.sh
if [ -f tools/check-layers.sh ]; then
  stage layers bash tools/check-layers.sh
fi
# Unity batches: a whole build in far less time; the code is optimised as in a
# developer's build.
stage configure cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLV_WERROR="${SLV_WERROR:-OFF}" \
  -DSLV_UNITY="${SLV_UNITY:-ON}" -DSLV_LINE_TABLES="${SLV_LINE_TABLES:-OFF}"
stage build cmake --build build -j "$JOBS"
stage tests run_tests
# The journeys start their own X servers; each keeps its screenshots under
# build/artifacts/journeys/<journey>/. A journey is three busy programs (its X
# server, the game with the software renderer's threads, the page renderer):
# past a few cores, one journey for every two cores is as fast and far calmer.
JOURNEY_JOBS=$(( JOBS > 4 ? JOBS / 2 : JOBS ))
stage journeys ctest --test-dir build --output-on-failure -j "$JOURNEY_JOBS" -L journeys
stage ThreadSanitizer bash tools/test-extra.sh tsan
stage fuzzing bash tools/test-extra.sh fuzz
echo "all tests passed"
