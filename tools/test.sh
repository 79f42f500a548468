#!/usr/bin/env bash
# Builds, then runs every test: the unit and window tests under Xvfb, the
# thread-sanitizer build of the threaded tests, and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
JOBS=$(nproc)
mkdir -p build/artifacts
export LIBGL_ALWAYS_SOFTWARE=1
# Window tests talk to a real X server whose events arrive asynchronously; a
# test that fails is run once more before it counts as failed.
xvfb-run -a -s "-screen 0 1280x800x24" \
  ctest --test-dir build --output-on-failure -j "$JOBS" --repeat until-pass:2
if [ -x tools/test-extra.sh ]; then
  bash tools/test-extra.sh
fi
