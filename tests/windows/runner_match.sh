#!/usr/bin/env bash
# The Windows runner under wine plays a long seeded game exactly as the Linux
# runner does: the same trace, the same calls log and the same PNG frames,
# byte for byte. The game is the soak's: random play steered through every
# level, AUTO and the corridor display, losses and wins, recorded as a script.
# Usage: runner_match.sh PYROSKIP-SOAK PYROSKIP-SIM APP-DIR SEED FRAMES EVERY
set -euo pipefail
soak=$1
sim=$2
app=$3
seed=$4
frames=$5
every=$6
source "$(dirname "$0")/wine_lib.sh"
# shellcheck source=../test_lib.sh
source "$(dirname "$0")/../test_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

linux() {  # seed script out-prefix
    "$sim" --seed "$1" --input "$2" --trace "$3.trace" --calls "$3.calls" --png "$3-png" \
        --every "$every"
}

# Relative paths: wine maps the working directory to a drive of its own.
windows() {  # seed script out-prefix
    (cd "$(dirname "$3")" && $wine "$app/pyroskip-sim.exe" --seed "$1" --input "$(basename "$2")" \
        --trace "$(basename "$3").trace" --calls "$(basename "$3").calls" \
        --png "$(basename "$3")-png" --every "$every")
}

soak_and_compare "$soak" "$seed" "$frames" "$work" linux windows
grep 'games per level' "$work/tally.txt"
pngs=0
for png in "$work"/linux-png/*.png; do
    cmp "$png" "$work/windows-png/$(basename "$png")" || fail "$(basename "$png") differs"
    pngs=$((pngs + 1))
done
expected=$(( (frames + every - 1) / every ))
[[ $pngs -eq $expected ]] || fail "$pngs PNG frames, not $expected"
windows_pngs=$(find "$work/windows-png" -name '*.png' | wc -l)
[[ $windows_pngs -eq $pngs ]] || fail "the Windows runner wrote $windows_pngs PNG frames, not $pngs"
echo "seed $seed: $frames frames, trace, calls log ($(wc -c <"$work/linux.calls") bytes) and $pngs PNG frames identical"
