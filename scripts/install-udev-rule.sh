#!/usr/bin/env bash
# Installs the scope handset's udev rule, which lets the logged-in user open the handset's /dev/hidraw node.
# Without it only root may open the handset. Run as root; as anyone else it says how and changes nothing.
#   scripts/install-udev-rule.sh [rules folder]     (default: /etc/udev/rules.d)
# ZEMORA_STAGE names the staged tree that holds udev/<rule> (default: build/stage).
set -euo pipefail
cd "$(dirname "$0")/.."
rule_name=70-zemora-handset.rules
rule="${ZEMORA_STAGE:-build/stage}/udev/$rule_name"
rules_folder="${1:-/etc/udev/rules.d}"

if [[ ! -f "$rule" ]]; then
    echo "install-udev-rule: $rule is missing; build first (scripts/build.sh)" >&2
    exit 1
fi
if cmp -s "$rule" "$rules_folder/$rule_name"; then
    exit 0
fi
if [[ "$(id -u)" -ne 0 ]]; then
    echo "The scope handset's udev rule is not installed, so this user cannot open the handset."
    echo "Install it once as root:  sudo $PWD/scripts/install-udev-rule.sh"
    exit 0
fi
install -D -m 644 "$rule" "$rules_folder/$rule_name"
echo "Installed the scope handset's udev rule as $rules_folder/$rule_name"
if [[ $# -eq 0 ]] && command -v udevadm >/dev/null; then
    # Applies the rule to a handset that is already plugged in.
    udevadm control --reload-rules 2>/dev/null && udevadm trigger --subsystem-match=hidraw 2>/dev/null ||
        echo "Plug the handset in again for the rule to take effect."
fi
