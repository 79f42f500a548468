#!/usr/bin/env bash
# Builds the game alone (the program, its run folder and data), then runs it on
# the shipped data (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
# A build folder this script configures compiles in unity batches: the first
# window comes much sooner; tools/build.sh alone keeps one object per file.
TARGETS=solvane bash tools/build.sh -DSLV_UNITY=ON
cd build/run
if [ -n "${DISPLAY:-}" ]; then
  exec ./solvane "$@"
else
  exec xvfb-run -a -s "-screen 0 1280x800x24" ./solvane "$@"
fi
