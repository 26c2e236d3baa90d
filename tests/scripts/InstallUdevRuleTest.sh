#!/usr/bin/env bash
# The handset's udev rule: installed by root into the rules folder (and not again when it is there), explained
# and left alone for anyone else.
set -euo pipefail
script="$1"
stage="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

[[ "$(id -u)" -eq 0 ]] || { echo "needs root to compare both users"; exit 77; }
export ZEMORA_STAGE="$stage"

out=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$script" "$work/rules" 2>&1) || fail "non-root run failed: $out"
[[ "$out" == *"sudo "*"install-udev-rule.sh"* ]] || fail "non-root run does not say how: $out"
[[ ! -e "$work/rules" ]] || fail "non-root run changed the rules folder"

out=$("$script" "$work/rules") || fail "root run failed: $out"
cmp -s "$stage/udev/70-zemora-handset.rules" "$work/rules/70-zemora-handset.rules" || fail "rule not installed"
[[ "$(stat -c %a "$work/rules/70-zemora-handset.rules")" == 644 ]] || fail "rule not readable by udev"
out=$("$script" "$work/rules") || fail "second run failed"
[[ -z "$out" ]] || fail "an installed rule is installed again: $out"

out=$(ZEMORA_STAGE="$work/none" "$script" "$work/rules" 2>&1) && fail "a missing staged rule passed"
[[ "$out" == *"build first"* ]] || fail "missing staged rule not explained: $out"
echo "ok"
