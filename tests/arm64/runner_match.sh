#!/usr/bin/env bash
# The arm64 runner under qemu-user plays long seeded games exactly as this
# machine's runner does: the same trace, calls log and PNG frames, byte for
# byte. The games are the soak's: random play steered through every level,
# AUTO and the corridor display, losses and wins, recorded as a script.
# Usage: runner_match.sh PYROSKIP-SOAK PYROSKIP-SIM ARM64-SIM SEED FRAMES EVERY
set -euo pipefail
soak=$1
native=$2
arm64=$3
seed=$4
frames=$5
every=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$soak" --seed "$seed" --frames "$frames" --script "$work/game.txt" >"$work/soak.out" ||
    fail "the soak's game did not pass: $(cat "$work/soak.out")"
grep 'games per level' "$work/soak.out"
for side in native arm64; do
    runner=$native
    [[ $side == arm64 ]] && runner=$arm64
    "$runner" --seed "$seed" --input "$work/game.txt" --trace "$work/$side.trace" \
        --calls "$work/$side.calls" --png "$work/$side-png" --every "$every" ||
        fail "the $side runner failed"
done

lines=$(wc -l <"$work/native.trace")
[[ $lines -eq $frames ]] || fail "the native trace has $lines frames, not $frames"
cmp "$work/native.trace" "$work/arm64.trace" || fail "the traces differ"
cmp "$work/native.calls" "$work/arm64.calls" || fail "the calls logs differ"
pngs=0
for png in "$work"/native-png/*.png; do
    cmp "$png" "$work/arm64-png/$(basename "$png")" || fail "$(basename "$png") differs"
    pngs=$((pngs + 1))
done
expected=$(( (frames + every - 1) / every ))
[[ $pngs -eq $expected ]] || fail "$pngs PNG frames, not $expected"
arm64_pngs=$(find "$work/arm64-png" -name '*.png' | wc -l)
[[ $arm64_pngs -eq $pngs ]] || fail "the arm64 runner wrote $arm64_pngs PNG frames, not $pngs"
echo "seed $seed: $frames frames, trace, calls log ($(wc -c <"$work/native.calls") bytes) and $pngs PNG frames identical"
