#!/usr/bin/env bash
# Builds the simulator, makes sure the scope handset can be opened (its udev rule; installed when run as root),
# and starts the simulator on the bundled demo content.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
scripts/install-udev-rule.sh
cd build/stage/bin/linux
exec ./zemora
