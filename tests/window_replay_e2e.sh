#!/usr/bin/env bash
# Replays from the real window under Xvfb: a level-5 AUTO game played with
# --record verifies on the runner, as does the game's replay saved from the
# pause menu on its result screen (S then finds it saved); the records hold
# the game and link its replay; the saved replay, given as the only argument,
# plays back in the window and ends on the runner's last picture; a replay cut short, of another version
# or of 1 GB is refused before any window opens.
# usage: window_replay_e2e.sh PYROSKIP PYROSKIP-SIM WINDOW-GAME-PROBE WINDOW-PICTURE
set -euo pipefail

game=$1
sim=$2
probe_tool=$3
picture_tool=$4
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
# The game finds its sounds from the source folder.
source_dir=$PWD
require_tools Xvfb xdotool

start_xvfb
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

wait_for_line() {  # seconds file pattern
    local deadline=$((SECONDS + $1))
    while ((SECONDS <= deadline)); do
        grep -q "$3" "$2" && return 0
        sleep 0.1
    done
    fail "waited $1 s for '$3' in $(basename "$2")"
}

# --- A level-5 AUTO game, recorded and saved ----------------------------------
start_game record --record "$work/session.replay"
wait_for_screen 20 title
xdotool key --delay 150 Right Right Right Right
xdotool keydown a
sleep 0.2
xdotool key z
wait_for_screen 10 play
# AUTO stays held through the game: its 60 seconds, longer on a busy machine.
wait_for_screen 180 result
xdotool keyup a
[[ ! -e $XDG_DATA_HOME/pyroskip/replays ]] || fail "a replay was saved unasked"
# Saved from the pause menu's seventh row; then S finds it saved already.
xdotool key p
sleep 0.3
xdotool key --delay 100 Down Down Down Down Down Down Return
wait_for_line 10 "$work/record.out" 'replay saved to '
xdotool key p s
sleep 1
saved=$(sed -n 's/^pyroskip: replay saved to //p' "$work/record.out")
[[ $saved == "$XDG_DATA_HOME"/pyroskip/replays/*_level-5_AUTO_w*.replay ]] ||
    fail "the replay was saved as $saved"
[[ $(ls "$XDG_DATA_HOME/pyroskip/replays" | wc -l) == 1 ]] ||
    fail "S saved the game again: $(ls "$XDG_DATA_HOME/pyroskip/replays")"
xdotool key Escape
wait_exit record 0 20
[[ ! -s $work/record.err ]] || fail "the game wrote to stderr"

cd "$work"
"$sim" --replay session.replay --verify >session.verdict || fail "the session: $(cat session.verdict)"
grep -q ': verified: level 5, AUTO, ' session.verdict || fail "the session: $(cat session.verdict)"
"$sim" --replay "$saved" --verify >saved.verdict || fail "the saved game: $(cat saved.verdict)"
grep -q ': verified: level 5, AUTO, ' saved.verdict || fail "the saved game: $(cat saved.verdict)"
# Both end on the game's result: the same outcome.
[[ $(sed 's/.*verified: //; s/;.*//' session.verdict) == $(sed 's/.*verified: //; s/;.*//' saved.verdict) ]] ||
    fail "the session and the saved game differ: $(cat session.verdict saved.verdict)"
echo "window_replay_e2e: $(cat session.verdict)"

history=$XDG_DATA_HOME/pyroskip/history.txt
games=$(grep -c '^[0-9]' "$history")
((games == 1)) || fail "the history holds $games games, not 1"
outcome=$(sed 's/.*verified: level 5, AUTO, \([a-z]*\) .*/\1/' saved.verdict)
hits=$(sed 's/.*, \([0-9]\) hits\{0,1\} taken.*/\1/' saved.verdict)
grep -Eq "^[0-9-]{10}T[0-9:]{8} 5 AUTO $outcome [0-9]+\.[0-9] $hits $(basename "$saved")\$" "$history" ||
    fail "the history does not hold the game: $(cat "$history")"

# --- The saved replay in the window ------------------------------------------
frames=$(sed 's/.*; \([0-9]*\) frames$/\1/' saved.verdict)
mkdir png
"$sim" --replay "$saved" --png png --every "$((frames - 1))" >/dev/null ||
    fail "the runner cannot draw the saved game"
last=$(printf "$work/png/frame-%06d.png" "$((frames - 1))")
[[ -f $last ]] || fail "the runner drew no $last"
cd "$source_dir"
# Given alone, as a file manager opens it, the file plays as with --replay.
start_game watch "$saved"
xdotool key f
wait_for_line 90 "$work/watch.out" ': played: level 5, AUTO, '
# The notice at the end fades after a few seconds; then the window shows the
# runner's last picture to the pixel.
same=
for _ in $(seq 100); do
    differ=$("$picture_tool" "$window" same "$last" 1 0 0) || true
    [[ $differ == 0 ]] && { same=1; break; }
    sleep 0.1
done
[[ -n $same ]] || fail "the window's last picture differs from the runner's in $differ pixels"
xdotool key Escape
wait_exit watch 0
[[ ! -s $work/watch.err ]] || fail "the replay in the window wrote to stderr"

# --- Bad replays are refused in one line before a window opens -------------
cd "$work"
head -c $(($(wc -c <"$saved") * 2 / 3)) "$saved" >cut.replay
sed '1s/ 1$/ 2/' "$saved" >version.replay
truncate -s 1G huge.replay
for bad in cut:'cut short' version:"format version '2'" huge:'longer than 16 MiB'; do
    name=${bad%%:*}
    status=0
    "$game" --replay "$name.replay" >"$name.out" 2>"$name.err" || status=$?
    ((status == 2)) || fail "$name.replay gives status $status, not 2"
    [[ $(wc -l <"$name.err") == 1 ]] && grep -q "${bad#*:}" "$name.err" ||
        fail "$name.replay: $(cat "$name.err")"
    echo "window_replay_e2e: $(cat "$name.err")"
done
# The same given alone: no "unknown option".
status=0
"$game" cut.replay >alone.out 2>alone.err || status=$?
((status == 2)) && [[ $(wc -l <alone.err) == 1 ]] && grep -q 'cut.replay: .*cut short' alone.err ||
    fail "cut.replay alone: status $status, $(cat alone.err)"
