#!/usr/bin/env bash
# The daily challenge from the real window under Xvfb, started with D after a
# game of free play in the same run: its replay names the day and verifies as
# the day's on the runner. The free game, sent with the runner to a real
# board, shows on its level's board; an edited copy of it is refused.
# usage: window_board_e2e.sh PYROSKIP PYROSKIP-SIM PYROSKIP-BOARD WINDOW-GAME-PROBE
set -euo pipefail

game=$1
sim=$2
board=$3
probe_tool=$4
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
require_tools Xvfb xdotool curl
board_pid=
stop_board() {
    [[ -z $board_pid ]] || kill "$board_pid" 2>/dev/null || true
    cleanup
}
trap stop_board EXIT

start_xvfb
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

saves=0
save_on_result() {  # the result screen shows: S saves its game
    xdotool key s
    local deadline=$((SECONDS + 10))
    while ((SECONDS <= deadline)); do
        (($(grep -c 'replay saved to ' "$work/play.out") > saves)) && break
        sleep 0.1
    done
    saves=$((saves + 1))
    saved=$(sed -n 's/^pyroskip: replay saved to //p' "$work/play.out" | sed -n "${saves}p")
    [[ -f $saved ]] || fail "game $saves: no replay saved ($(cat "$work/play.out"))"
}

# --- A game of free play, then the day's ---------------------------------------
start_game play
wait_for_screen 20 title
# Level 1, nothing pressed after the start: over within its 60 seconds.
xdotool key z
wait_for_screen 10 play
wait_for_screen 180 result
save_on_result
free=$saved
xdotool key z
wait_for_screen 20 title
today=$(date -u +%F)
# The session starts again in a window of its own.
xdotool key d
sleep 1.5
find_window "the daily after D"
# Its notice covers the ground for a moment.
sleep 2
wait_for_screen 20 title
xdotool key --delay 150 Right Right Right Right
xdotool keydown a
sleep 0.2
xdotool key z
wait_for_screen 10 play
wait_for_screen 180 result
xdotool keyup a
save_on_result
daily=$saved
xdotool key Escape
wait_exit play 0 20
[[ ! -s $work/play.err ]] || fail "the game wrote to stderr"

cd "$work"
grep -qx "daily $today" "$daily" ||
    fail "the daily game's replay names no day: $(head -5 "$daily"; cat play.out; "$sim" --replay "$daily" --verify 2>&1)"
[[ $(basename "$daily") == *_daily-${today}_level-5_* ]] || fail "the daily game saved as $daily"
"$sim" --replay "$daily" --verify >daily.verdict 2>&1 || fail "the daily game: $(cat daily.verdict)"
grep -q ": verified: daily challenge $today, level 5, AUTO, " daily.verdict ||
    fail "the daily game: $(cat daily.verdict)"
grep -q "seeds $("$sim" --daily "$today" --frames 1 --record seeds.replay >/dev/null &&
    sed -n 's/^seeds //p' seeds.replay)\$" "$daily" || fail "the daily game's seeds are not the day's"
! grep -q '^daily' "$free" || fail "the free game's replay names a day"
"$sim" --replay "$free" --verify >free.verdict 2>&1 || fail "the free game: $(cat free.verdict)"
echo "window_board_e2e: $(cat daily.verdict)"
history=$XDG_DATA_HOME/pyroskip/history.txt
grep -q " daily=$today\$" "$history" || fail "the records keep no daily game: $(cat "$history")"

# --- The free game on a real board ---------------------------------------------
"$board" --listen 127.0.0.1:0 --db "$work/board.db" >board.out 2>board.err &
board_pid=$!
for _ in $(seq 100); do
    grep -q 'listening on' board.out && break
    sleep 0.1
done
port=$(sed -n 's/.*listening on http:\/\/127.0.0.1:\([0-9]*\).*/\1/p' board.out)
[[ -n $port ]] || fail "the board did not start: $(cat board.err)"
url=http://127.0.0.1:$port
"$sim" --replay "$free" --submit "$url" --name "Window player" >submit.out 2>&1 ||
    fail "the free game was refused: $(cat submit.out)"
curl -sf "$url/boards/level/1" >level1.json || fail "no level-1 board"
grep -q '"name":"Window player"' level1.json || fail "the level-1 board lacks the game: $(cat level1.json)"
# One input changed, its hashes left as they were.
sed '0,/^\.\*[0-9]*$/s/^\.\*\([0-9]*\)$/left*\1/' "$free" >edited.replay
! cmp -s "$free" edited.replay || fail "the copy was not edited"
status=0
"$sim" --replay edited.replay --submit "$url" --name "Edited" >edited.out 2>&1 || status=$?
((status != 0)) || fail "the edited copy was taken: $(cat edited.out)"
curl -sf "$url/boards/level/1" >after.json
! grep -q '"name":"Edited"' after.json || fail "the edited copy is on the board"
echo "window_board_e2e: edited copy: $(cat edited.out)"
