#!/usr/bin/env bash
# Builds, then runs the game on the shipped data (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
cd build/run
if [ -n "${DISPLAY:-}" ]; then
  exec ./solvane "$@"
else
  exec xvfb-run -a -s "-screen 0 1280x800x24" ./solvane "$@"
fi
