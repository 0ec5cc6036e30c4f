#!/usr/bin/env bash
# The Windows programs started with their standard handles as Windows gives
# them. Without some of them: the runner refuses "-" for a missing output or
# input before the first frame, a missing error stream costs nothing else,
# and --help or --version with no output to write to fail, in the runner and
# in the game alike. With a script that Windows opened as standard input: the
# runner refuses to write over it, as the trace or as a PNG frame.
# Usage: standard_streams.sh LAUNCHER APP-DIR
set -euo pipefail
launcher=$1
app=$2
source "$(dirname "$0")/wine_lib.sh"
# shellcheck source=../test_lib.sh
source "$(dirname "$0")/../test_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Missing streams (i, o, e or -) or <FILE for standard input, program,
# expected status, what stderr says ("" for nothing), lines on stdout, then
# the arguments.
cases=(
    "o|pyroskip-sim|2|<stdout>: cannot write|0|--frames 2 --trace -"
    "i|pyroskip-sim|2|<stdin>: cannot read|0|--input - --trace t.jsonl"
    "ie|pyroskip-sim|0||2|--frames 2 --trace - --calls c.txt"
    "o|pyroskip-sim|2||0|--help"
    "o|pyroskip|1||0|--help"
    "o|pyroskip|1||0|--version"
    "-|pyroskip|0||1|--version"
    "<s.txt|pyroskip-sim|2|s.txt: both the input script and the trace|0|--input - --trace s.txt"
    "<p\\frame-000000.png|pyroskip-sim|2|<stdin>: both the input script and PNG frame 0|0|--input - --png p"
)
script=$'right\n.*9\n'
mkdir p
for c in "${cases[@]}"; do
    IFS='|' read -r missing program status mention lines arguments <<<"$c"
    rm -f t.jsonl c.txt
    printf '%s' "$script" >s.txt
    printf '%s' "$script" >p/frame-000000.png
    got=0
    # shellcheck disable=SC2086 # the arguments are words
    $wine "$launcher" "$missing" "$app/$program.exe" $arguments >out 2>err </dev/null || got=$?
    err=$(tr -d '\r' <err)
    [[ $got -eq $status ]] || fail "$c: status $got, not $status ($err)"
    if [[ -n $mention ]]; then
        [[ $(wc -l <<<"$err") -eq 1 && $err == *"$mention"* ]] || fail "$c: stderr says '$err'"
    else
        [[ -z $err ]] || fail "$c: stderr says '$err'"
    fi
    [[ $(wc -l <out) -eq $lines ]] || fail "$c: $(wc -l <out) lines on stdout, not $lines"
    [[ ! -e t.jsonl ]] || fail "$c: t.jsonl was written"
    [[ $(cat s.txt) == "$(printf '%s' "$script")" && $(cat p/frame-000000.png) == "$(cat s.txt)" ]] ||
        fail "$c: the script was written over"
    if [[ $arguments == *c.txt* ]]; then
        grep -q '^frame 1$' c.txt || fail "$c: the calls log lacks frame 1"
    fi
done
echo "${#cases[@]} cases of standard handles as Windows gives them, in the runner and the game"
