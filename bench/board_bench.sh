#!/usr/bin/env bash
# The board's throughput: level-5 runs verified a second on one core (the
# runner's --verify of one game, best of 5), and runs sent at once to one
# server on SQLite, every one listed. usage: bench/board_bench.sh [BUILD]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'kill "${board:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
printf 'right\n.\nright\n.\nright\n.\nright\n.\nconfirm\n.*640\n' >"$work/s.txt"
"$build/pyroskip-sim" --daily 2026-12-18 --input "$work/s.txt" --record "$work/d.replay"
best=999
for _ in 1 2 3 4 5; do
    t=$( { /usr/bin/time -f %U "$build/pyroskip-sim" --replay "$work/d.replay" --verify >/dev/null; } 2>&1 )
    best=$(echo "$t $best" | awk '{print ($1 < $2) ? $1 : $2}')
done
frames=$(tail -1 "$work/d.replay" | cut -d' ' -f2)
echo "verify: $frames frames in $best s of CPU: $(echo "$frames $best" | awk '{printf "%.0f frames/s, %.1f runs/s", $1/$2, $1/$2/650}')"
n=40
for k in $(seq 1 $n); do
    printf '.*%d\nright\n.\nright\n.\nright\n.\nright\n.\nconfirm\n.*640\n' "$k" >"$work/r$k.txt"
    "$build/pyroskip-sim" --seed 5 --input "$work/r$k.txt" --record "$work/r$k.replay"
done
"$build/pyroskip-board" --listen 127.0.0.1:0 --db "$work/b.db" --rate 1000000 >"$work/out" &
board=$!
sleep 0.5
port=$(sed -n 's/.*:\([0-9]*\)$/\1/p' "$work/out")
start=$(date +%s.%N)
seq 1 $n | xargs -P 8 -I{} curl -s -o /dev/null -w '%{http_code}\n' --data-binary @"$work/r{}.replay" \
    "http://127.0.0.1:$port/runs?name=b{}" >"$work/codes"
end=$(date +%s.%N)
echo "sqlite: $(grep -c 201 "$work/codes") of $n listed in $(echo "$start $end" | awk '{printf "%.2f s: %.1f runs/s", $2-$1, '$n'/($2-$1)}')"
