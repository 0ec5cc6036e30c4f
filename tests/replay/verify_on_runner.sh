#!/usr/bin/env bash
# The runner of another platform reads the native runner's replays alike: a
# level-5 AUTO game and a lost level-1 game verify with the same line, as does
# a level-5 AUTO game played in the window with --record (window_level5_auto.replay),
# a copy cut at two thirds is refused, an edited input is reported as edited,
# and a changed checksum is caught at the same frame.
# usage: verify_on_runner.sh RECORD-REPLAY NATIVE-SIM (--wasm WASM-SIM | --wine APP-DIR)
set -euo pipefail
record=$1
native=$2
kind=$3
other=$4
# shellcheck source=../test_lib.sh
source "$(dirname "$0")/../test_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ $kind == --wine ]]; then
    source "$(dirname "$0")/../windows/wine_lib.sh"
    # Relative paths: wine maps the working directory to a drive of its own.
    run_other() { $wine "$other/pyroskip-sim.exe" "$@"; }
else
    run_other() { "$other" "$@"; }
fi

printf 'right\n.\nright\n.\nright\n.\nright\n.\nauto+confirm*3\nauto*4000\n' >"$work/five.txt"
printf 'confirm\n.*30\nright*200\nleft*300\nslow+right*120\n.*3400\n' >"$work/one.txt"
"$record" --seed 11 --input "$work/five.txt" --kept >"$work/five.replay" || fail "no level-5 replay"
"$record" --seed 3 --input "$work/one.txt" --kept >"$work/one.replay" || fail "no level-1 replay"
cp "$(dirname "$0")/window_level5_auto.replay" "$work/window.replay"
head -c $(($(wc -c <"$work/five.replay") * 2 / 3)) "$work/five.replay" >"$work/cut.replay"
head -c $(($(wc -c <"$work/window.replay") * 2 / 3)) "$work/window.replay" >"$work/window_cut.replay"
# Up held for one run of the level-1 game's second half.
awk '/^check/ { n++ } n == 10 && !/^check/ && !done { sub(/^[^*]*/, "up"); done = 1 } { print }' \
    "$work/one.replay" >"$work/edited.replay"
# The last frame's checksum in the end line changed: the lines still match
# their hash, and the last check tells.
awk '/^end / { $3 = ($3 ~ /^0/ ? "1" : "0") substr($3, 2) } { print }' \
    "$work/one.replay" >"$work/endcheck.replay"

cd "$work"
for name in five one window cut window_cut edited endcheck; do
    native_status=0
    other_status=0
    "$native" --replay "$name.replay" --verify >"$name.native" 2>&1 || native_status=$?
    run_other --replay "$name.replay" --verify >"$name.other" 2>&1 || other_status=$?
    [[ $native_status -eq $other_status ]] ||
        fail "$name: status $native_status natively, $other_status on the other runner"
    # Line endings aside (Windows' stderr), the same words.
    tr -d '\r' <"$name.other" >"$name.other.lf"
    cmp -s "$name.native" "$name.other.lf" ||
        fail "$name: natively '$(cat "$name.native")', on the other runner '$(cat "$name.other.lf")'"
    echo "$name: status $native_status: $(cat "$name.native")"
done
grep -q 'verified: level 5, AUTO, ' five.native || fail "the level-5 game: $(cat five.native)"
grep -q 'verified: level 1, lost' one.native || fail "the level-1 game: $(cat one.native)"
grep -q 'cut short' cut.native || fail "the cut copy: $(cat cut.native)"
# The window's game: a level-5 AUTO game, whose trace plays level 5 with AUTO.
grep -q 'verified: level 5, AUTO, ' window.native || fail "the window's game: $(cat window.native)"
"$native" --replay window.replay --trace window.trace || fail "the window's game has no trace"
grep -q '"screen":1,[^}]*"level":5,[^}]*"autoMode":1,' window.trace ||
    fail "the window's game never plays level 5 with AUTO"
grep -q 'cut short' window_cut.native || fail "the window's game cut: $(cat window_cut.native)"
grep -q ': edited: ' edited.native || fail "the edited game: $(cat edited.native)"
grep -q 'checksum differs at frame' endcheck.native || fail "the end line: $(cat endcheck.native)"
