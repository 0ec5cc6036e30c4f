#!/usr/bin/env bash
# Usage: level5_flashes.sh PYROSKIP_SIM PYROSKIP_FLASH_COUNT
# The level-5 AUTO game of seed 3, with its corridor shown, one PNG per frame:
# in calm pictures no window shows more than 3 flashes in any second of the
# whole game; without them its first seconds of play already show more.
set -euo pipefail
sim=$1
count=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

printf 'right\n.\nright\n.\nright\n.\nright\n.\nup\nauto+confirm\n' >"$work/game.txt"
# Frame 9 starts the game; its first second lasts one frame and the other 59
# last 61 frames each, so a game that is not lost plays 3600 frames.
"$sim" --seed 3 --input "$work/game.txt" --frames 3620 --calm --trace "$work/trace.jsonl" \
    --png "$work/calm" || exit 1
played=$(grep -c '"screen":1,' "$work/trace.jsonl" || true)
won=$(grep -c '"screen":3,' "$work/trace.jsonl" || true)
if [[ $played -ne 3600 || $won -eq 0 ]]; then
    echo "the game was not played to its end: $played play frames"; fail=1
fi
status=0
out=$("$count" --limit 3 "$work/calm") || status=$?
echo "calm: $out"
[[ $status -eq 0 ]] || { echo "calm pictures flash more than 3 times a second"; fail=1; }

"$sim" --seed 3 --input "$work/game.txt" --frames 400 --png "$work/plain" || exit 1
status=0
out=$("$count" --limit 3 "$work/plain") || status=$?
echo "plain: $out"
[[ $status -eq 1 ]] || { echo "the plain game should flash more than 3 times a second"; fail=1; }
exit $fail
