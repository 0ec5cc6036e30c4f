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
# shellcheck source=../test_lib.sh
source "$(dirname "$0")/../test_lib.sh"

# No PNG encoder in WebAssembly: --png is refused with the runner's status
# for bad options, and nothing is made.
status=0
"$wasm" --frames 1 --png "$work/frames" 2>"$work/png.err" || status=$?
if [[ $status -ne 2 || -e $work/frames ]] || ! grep -q 'not available in this build' "$work/png.err"; then
    fail "--png: status $status, $(cat "$work/png.err")"
fi

# The calls logs of long games are large: each side keeps only its hash.
native() {  # seed script out-prefix
    "$native" --seed "$1" --input "$2" --trace "$3.trace" --calls - | sha256sum >"$3.calls"
}

# An unbaked glyph would make the WebAssembly runner speak.
wasm() {  # seed script out-prefix
    "$wasm" --seed "$1" --input "$2" --trace "$3.trace" --calls - 2>"$3.err" |
        sha256sum >"$3.calls" || return
    [[ ! -s $3.err ]] || fail "seed $1: the WebAssembly runner said: $(head -5 "$3.err")"
}

total=0
for run in "$@"; do
    seed=${run%%:*}
    frames=${run##*:}
    soak_and_compare "$soak" "$seed" "$frames" "$work" native wasm
    echo "seed $seed: $frames frames the same; $(tr '\n' ' ' <"$work/tally.txt")"
    total=$((total + frames))
done
echo "$total frames compared"
