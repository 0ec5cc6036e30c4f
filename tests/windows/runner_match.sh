#!/usr/bin/env bash
# The Windows runner under wine plays a long seeded game exactly as the Linux
# runner does: the same trace, the same calls log and the same PNG frames,
# byte for byte. The game is the soak's: random play steered through every
# level, AUTO and the corridor display, losses and wins, recorded as a script.
# Usage: runner_match.sh PYROSKIP-SOAK PYROSKIP-SIM APP-DIR SEED FRAMES EVERY
set -uo pipefail
soak=$1
sim=$2
app=$3
seed=$4
frames=$5
every=$6
source "$(dirname "$0")/wine_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$soak" --seed "$seed" --frames "$frames" --script "$work/game.txt" >"$work/soak.out" ||
    fail "the soak's game did not pass: $(cat "$work/soak.out")"
grep 'games per level' "$work/soak.out"
"$sim" --seed "$seed" --input "$work/game.txt" --trace "$work/linux.trace" \
    --calls "$work/linux.calls" --png "$work/linux-png" --every "$every" ||
    fail "the Linux runner failed"
# Relative paths: wine maps the working directory to a drive of its own.
(cd "$work" && $wine "$app/pyroskip-sim.exe" --seed "$seed" --input game.txt \
    --trace windows.trace --calls windows.calls --png windows-png --every "$every") ||
    fail "the Windows runner failed"

lines=$(wc -l <"$work/linux.trace")
[[ $lines -eq $frames ]] || fail "the Linux trace has $lines frames, not $frames"
cmp "$work/linux.trace" "$work/windows.trace" || fail "the traces differ"
cmp "$work/linux.calls" "$work/windows.calls" || fail "the calls logs differ"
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
