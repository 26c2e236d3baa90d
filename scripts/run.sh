#!/usr/bin/env bash
# Builds the simulator and starts it on the bundled demo content.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cd build/stage/bin/linux
exec ./zemora
