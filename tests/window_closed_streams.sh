#!/usr/bin/env bash
# The game started with standard error (and input and output) closed and a
# bad sound file to complain about: the window system must not receive the
# complaint on descriptor 2, so the title shows and Escape ends the game with
# status 0, as with the streams open.
# Usage: window_closed_streams.sh PYROSKIP SOURCE-DIR
set -euo pipefail
game=$(realpath "$1")
source_dir=$2
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
require_tools Xvfb xdotool import convert

# The game finds BGMandSE/ in its working directory: the real sounds, one of
# them not a sound at all.
mkdir "$work/play"
cp -r "$source_dir/BGMandSE" "$work/play/"
echo "not a sound" >"$work/play/BGMandSE/se_sorabeat_battle07.mp3"
cd "$work/play" || fail "no folder to play in"
start_xvfb

for closed in "2>&-" "<&- >&- 2>&-"; do
    eval "\"\$game\" $closed &"
    game_pid=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Pyroskip$' 2>/dev/null | head -1) || true
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || fail "$closed: no window titled Pyroskip appeared"
    sky=
    for _ in $(seq 50); do
        # Looked up again each time: the window first found may be one that
        # SDL replaces while it sets up its renderer (BadWindow after it).
        window=$(xdotool search --onlyvisible --name '^Pyroskip$' 2>/dev/null | head -1) || true
        [[ -n $window ]] && import -window "$window" "$work/title.png" 2>/dev/null &&
            [[ $(convert "$work/title.png" -format '%[pixel:p{5,5}]' info:) == "srgb(107,198,255)" ]] &&
            { sky=1; break; }
        sleep 0.1
    done
    [[ -n $sky ]] || fail "$closed: the title's sky did not show"
    focused=
    for _ in $(seq 20); do
        window=$(xdotool search --onlyvisible --name '^Pyroskip$' 2>/dev/null | head -1) || true
        [[ -n $window ]] && xdotool windowfocus --sync "$window" 2>/dev/null && { focused=1; break; }
        sleep 0.1
    done
    [[ -n $focused ]] || fail "$closed: cannot focus the window"
    # To the focused window, not --window: the game is gone on the press, and
    # an xdotool that then fails to find the window leaves Escape held in the
    # X server, which ends the next game at its start. Whatever xdotool says
    # once the game is gone, the key is let go, and the exit status tells
    # whether Escape reached the game.
    xdotool key Escape 2>/dev/null || true
    xdotool keyup Escape 2>/dev/null || true
    wait_exit "$closed" 0
done
echo "with closed standard streams and a bad sound file the title shows and Escape ends with 0"
