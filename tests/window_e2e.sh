#!/usr/bin/env bash
# Runs the real game window under Xvfb: the title's sky, keys reaching the
# game, standing still in the background, Escape and a close request both
# ending with status 0, Escape ending it within 0.3 s, --scale limited to
# the screen, and no display at all ending with status 255 and one
# line on stderr. Usage: window_e2e.sh PYROSKIP WINDOW-CLOSE-REQUEST
set -euo pipefail

game=$1
close_request=$2
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
require_tools Xvfb xdotool xwininfo import convert compare

# --- No display: status 255 and exactly one line on stderr. ---------------
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
    timeout 20 "$game" >"$work/nodisplay.out" 2>"$work/nodisplay.err" || status=$?
[[ $status -eq 255 ]] || fail "without a display the status is $status, not 255"
lines=$(wc -l <"$work/nodisplay.err")
[[ $lines -eq 1 ]] || fail "without a display stderr has $lines lines, not 1"
[[ ! -s $work/nodisplay.out ]] || fail "without a display something went to stdout"

# --- A virtual display of our own. ----------------------------------------
start_xvfb

shot() {  # file
    import -window "$window" "$1" || fail "cannot take a screenshot"
}

# Fraction of the pixels of a region (WxH+X+Y) that have exactly one colour.
fraction() {  # file region colour
    convert "$1" -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
        -format '%[fx:mean]' info:
}

above() {  # value limit
    awk -v v="$1" -v l="$2" 'BEGIN { exit !(v > l) }'
}

changed_pixels() {  # file file
    compare -metric AE "$1" "$2" null: 2>&1
}

# A region (WxH+X+Y) of the window comes to differ from a screenshot.
region_changes() {  # file region
    convert "$1" -crop "$2" +repage "$work/ref.png"
    for _ in $(seq 30); do
        shot "$work/now.png"
        convert "$work/now.png" -crop "$2" +repage "$work/now.png"
        [[ $(changed_pixels "$work/ref.png" "$work/now.png") != 0 ]] && return 0
        sleep 0.1
    done
    return 1
}

# Screenshots 0.3 s apart differ (a few tries, for a slow machine).
moving() {
    shot "$work/a.png"
    for _ in $(seq 5); do
        sleep 0.3
        shot "$work/b.png"
        [[ $(changed_pixels "$work/a.png" "$work/b.png") != 0 ]] && return 0
    done
    return 1
}

# The window settles (SDL reports a loss of focus after a short delay) and
# then shows the same picture for a whole second.
still() {
    local settled=
    shot "$work/a.png"
    for _ in $(seq 20); do
        sleep 0.25
        shot "$work/b.png"
        if [[ $(changed_pixels "$work/a.png" "$work/b.png") == 0 ]]; then
            settled=1
            break
        fi
        mv "$work/b.png" "$work/a.png"
    done
    [[ -n $settled ]] || return 1
    sleep 1
    shot "$work/b.png"
    [[ $(changed_pixels "$work/a.png" "$work/b.png") == 0 ]]
}

sky='#6BC6FF'

# --- Title: sky, the name in white, keys reach the game, Escape ends. -----
start_game title
size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
[[ $size == 800x600 ]] || fail "the window is $size, not 800x600"
for _ in $(seq 100); do
    shot "$work/title.png"
    above "$(fraction "$work/title.png" 800x600+0+0 "$sky")" 0.5 && break
    sleep 0.1
done
sky_share=$(fraction "$work/title.png" 800x600+0+0 "$sky")
above "$sky_share" 0.5 || fail "the title shows sky on $sky_share of the window"
# The name "Pyroskip" in the huge font at (10, 50), unless the game said it
# found no font.
if grep -qiE 'font|ttf' "$work/title.err"; then
    echo "window_e2e: no fonts, the title's name is not checked"
else
    white=$(fraction "$work/title.png" 780x180+10+50 white)
    above "$white" 0.03 || fail "no white name where the title draws it ($white)"
fi

# Short taps (xdotool holds a key for a few milliseconds, less than a frame)
# reach the game: Right raises the level, Up turns the corridor display on,
# each redrawing its line of the title, and Z starts a game that moves.
cp "$work/title.png" "$work/before.png"
xdotool key Right
region_changes "$work/before.png" 800x50+0+400 || fail "Right does not change the level line"
xdotool key Up
region_changes "$work/before.png" 800x50+0+450 || fail "Up does not change the corridor line"
xdotool key z
moving || fail "Z does not start a game that moves"
xdotool key Escape
wait_exit title 0

# --- Escape ends the process within 0.3 s: timed from the moment xdotool
# has handed the key to the X server until the game's exit status is in.
# A machine busy with other work can hold any process off the CPU for a
# while, so the best of three tries counts.
best=
for try in 1 2 3; do
    start_game "escape-$try"
    sleep 0.5
    xdotool key Escape
    pressed=$EPOCHREALTIME
    (sleep 10 && kill -9 "$game_pid") 2>/dev/null &
    watchdog=$!
    status=0
    wait "$game_pid" || status=$?
    ended=$EPOCHREALTIME
    kill "$watchdog" 2>/dev/null || true
    game_pid=
    [[ $status -eq 0 ]] || fail "escape-$try: exit status $status, not 0"
    took=$(awk -v a="$pressed" -v b="$ended" 'BEGIN { printf "%d", (b - a) * 1000 }')
    if [[ -z $best || $took -lt $best ]]; then
        best=$took
    fi
done
[[ $best -lt 300 ]] || fail "the game ends $best ms after Escape at best, not within 300"

# --- Asked for a window larger than the screen: the largest scale that
# fits, and one line saying so.
start_game scale2 --scale 2
size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
[[ $size == 800x600 ]] || fail "--scale 2 on a 1024x768 screen opens $size, not 800x600"
xdotool key Escape
wait_exit scale2 0
if [[ $(wc -l <"$work/scale2.err") -ne 1 ]] ||
    ! grep -q -- '--scale 2 does not fit' "$work/scale2.err"; then
    fail "--scale 2 on a 1024x768 screen does not say once that it does not fit"
fi

# --- In the background nothing moves; a close request still ends it. -----
start_game background
xdotool key z
moving || fail "nothing moves in play with the window active"
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
xdotool windowfocus --sync "$root"
still || fail "play goes on with the window in the background"
xdotool windowfocus --sync "$window"
moving || fail "play does not go on when the window is active again"
xdotool windowfocus --sync "$root"
still || fail "play goes on with the window in the background again"
"$close_request" "$window" || fail "cannot send the close request"
wait_exit background 0

echo "window_e2e: all checks passed"
