#!/usr/bin/env bash
# Builds everything and runs every test; tests that need a window run on a virtual X display. Tests labelled
# "long" (minutes-long demonstrations) run only when asked for: cd build && xvfb-run -a ctest -L long.
# Window tests share one display, so they run one after another in a pass of their own; the rest run in parallel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
mkdir -p build/mesa-cache
export MESA_SHADER_CACHE_DIR="$PWD/build/mesa-cache"
cd build
run_tests() {
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" ctest --output-on-failure "$@"
}
status=0
run_tests --parallel "$(nproc)" --label-exclude 'long|window' "$@" || status=1
run_tests --label-regex window --label-exclude long "$@" || status=1
exit $status
