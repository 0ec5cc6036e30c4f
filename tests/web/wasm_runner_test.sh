#!/usr/bin/env bash
# The runner built for WebAssembly against the native runner on long seeded
# games: traces and calls logs must be the same byte for byte, and the
# WebAssembly runner must say nothing on stderr (an unbaked glyph would).
# usage: wasm_runner_test.sh SOAK NATIVE_SIM WASM_SIM SEED:FRAMES...
set -euo pipefail
soak=$1
native=$2
wasm=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No PNG encoder in WebAssembly: --png is refused with the runner's status
# for bad options, and nothing is made.
status=0
"$wasm" --frames 1 --png "$work/frames" 2>"$work/png.err" || status=$?
if [[ $status -ne 2 || -e $work/frames ]] || ! grep -q 'not available in this build' "$work/png.err"; then
    echo "--png: status $status, $(cat "$work/png.err")" >&2
    exit 1
fi

total=0
for run in "$@"; do
    seed=${run%%:*}
    frames=${run##*:}
    # The soak plays the game with its seeded restless player, checks that
    # every level, both settings, a loss and a win came up, and writes down
    # the input words it gave.
    "$soak" --seed "$seed" --frames "$frames" --script "$work/input.txt" >"$work/tally.txt"
    for side in native wasm; do
        runner=$native
        [[ $side == wasm ]] && runner=$wasm
        "$runner" --seed "$seed" --input "$work/input.txt" --trace "$work/$side.jsonl" \
            --calls - 2>"$work/$side.err" | sha256sum >"$work/$side.calls.sum"
    done
    if [[ -s $work/wasm.err ]]; then
        echo "seed $seed: the WebAssembly runner said:" >&2
        head -5 "$work/wasm.err" >&2
        exit 1
    fi
    lines=$(wc -l <"$work/native.jsonl")
    if [[ $lines -ne $frames ]]; then
        echo "seed $seed: the native trace has $lines frames, not $frames" >&2
        exit 1
    fi
    if ! cmp -s "$work/native.jsonl" "$work/wasm.jsonl"; then
        echo "seed $seed: the traces differ, first at:" >&2
        diff "$work/native.jsonl" "$work/wasm.jsonl" | head -4 >&2
        exit 1
    fi
    if ! cmp -s "$work/native.calls.sum" "$work/wasm.calls.sum"; then
        echo "seed $seed: the calls logs differ" >&2
        exit 1
    fi
    echo "seed $seed: $frames frames the same; $(tr '\n' ' ' <"$work/tally.txt")"
    total=$((total + frames))
done
echo "$total frames compared"
