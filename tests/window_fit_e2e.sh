#!/usr/bin/env bash
# The window on a desktop with a window manager (openbox, on a 1920 x 1440
# Xvfb screen): resized, letterboxed and fullscreen, the picture is the
# runner's (also with calm pictures and English texts), every game pixel a
# crisp block at whole multiples; P pauses under the menu and resumes; the
# key labelled Z starts a game on a German layout; a window laid
# over the game and taken away leaves no trace; and the installed game,
# started from another directory, finds its sounds.
# Usage: window_fit_e2e.sh PYROSKIP PYROSKIP-SIM WINDOW-COVER BUILD-DIR
set -euo pipefail

# Absolute, for the part that runs in another directory.
game=$(realpath "$1")
sim=$(realpath "$2")
cover_tool=$(realpath "$3")
picture_tool=$(realpath "$4")
build=$(realpath "$5")
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
require_tools Xvfb xdotool xwininfo xprop openbox setxkbmap

screen_w=1920
screen_h=1440
start_xvfb "${screen_w}x${screen_h}x24"
start_window_manager

ask() {  # question...
    "$picture_tool" "$window" "$@" || fail "cannot read the window"
}

wait_size() {  # size
    for _ in $(seq 50); do
        [[ $(ask size) == "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}

# Waits until the window has the size and shows the runner's picture with
# each pixel a SCALE x SCALE block at (X, Y), black all round.
shows() {  # size scale x y
    for _ in $(seq 50); do
        [[ $(ask size) == "$1" && $(ask same "$title" "$2" "$3" "$4") == 0 ]] && return 0
        sleep 0.1
    done
    return 1
}

above() {  # value limit
    awk -v v="$1" -v l="$2" 'BEGIN { exit !(v > l) }'
}

near() {  # value expected tolerance
    awk -v v="$1" -v e="$2" -v t="$3" 'BEGIN { d = v - e; if (d < 0) d = -d; exit !(d <= t) }'
}

# Looks 0.3 s apart differ (a few tries, for a slow machine).
moving() {
    local before
    before=$(ask sum)
    for _ in $(seq 5); do
        sleep 0.3
        [[ $(ask sum) != "$before" ]] && return 0
    done
    return 1
}

# The picture settles and then stays the same for a whole second; its hash
# is left in `settled`.
still() {
    local now
    settled=$(ask sum)
    for _ in $(seq 20); do
        sleep 0.25
        now=$(ask sum)
        [[ $now == "$settled" ]] && break
        settled=$now
    done
    sleep 1
    [[ $(ask sum) == "$settled" ]]
}

sky=6BC6FF
ground=734A00

# The title as the runner draws it; nothing on the title moves.
"$sim" --frames 2 --png "$work/sim" --every 1 >/dev/null 2>"$work/sim.err" ||
    fail "the runner did not draw the title"
title=$work/sim/frame-000001.png

# --- Sizes, under the default renderer and under SDL's own ----------------
for renderer in default software; do
    if [[ $renderer == software ]]; then
        export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
    fi
    start_game "sizes-$renderer"
    shows 800x600 1 0 0 || fail "$renderer: the window does not open as the runner's 800x600 title"
    sky_share=$(ask share $sky)
    # Twice the size: each game pixel a 2 x 2 block of its colour.
    xdotool windowsize --sync "$window" 1600 1200
    shows 1600x1200 2 0 0 || fail "$renderer: at 1600x1200 the picture is not the title doubled"
    # Wider than 4:3: the picture at its own size between black bars.
    xdotool windowsize --sync "$window" 1000 600
    shows 1000x600 1 100 0 || fail "$renderer: at 1000x600 the title is not boxed in black"
    # One and a half times: the picture fills the window, its large sky still
    # exactly sky, in the same share as at its own size.
    xdotool windowsize --sync "$window" 1200 900
    wait_size 1200x900 || fail "$renderer: cannot make the window 1200x900"
    sleep 0.3
    got=$(ask share $sky)
    near "$got" "$sky_share" 0.03 || fail "$renderer: at 1200x900 sky covers $got, not about $sky_share"
    [[ $(ask pixel 2 2) == "$sky" ]] ||
        fail "$renderer: at 1200x900 the corner is not sky: the picture does not fill the window"

    # F11 and Alt+Enter: desktop fullscreen and back to the window's size.
    xdotool windowsize --sync "$window" 800 600
    shows 800x600 1 0 0 || fail "$renderer: back at 800x600 the picture is not the title"
    for keys in F11 alt+Return; do
        xdotool key "$keys"
        wait_size "${screen_w}x$screen_h" || fail "$renderer: $keys does not fill the screen"
        sleep 0.3
        got=$(ask share $sky)
        near "$got" "$sky_share" 0.03 || fail "$renderer: fullscreen sky covers $got, not about $sky_share"
        xdotool key "$keys"
        shows 800x600 1 0 0 || fail "$renderer: $keys again does not bring the 800x600 window back"
    done
    xdotool key Escape
    wait_exit "sizes-$renderer" 0
done
# The rest under SDL's own renderer, which also runs under the sanitizers.

# --- Started doubled, and started fullscreen ------------------------------
start_game scale2 --scale 2
shows 1600x1200 2 0 0 || fail "--scale 2 does not open the title doubled"
xdotool key Escape
wait_exit scale2 0
# Calm pictures with the English screen texts: the runner's title drawn so.
"$sim" --frames 2 --calm --language en --png "$work/sim-en" --every 1 >/dev/null 2>"$work/sim.err" ||
    fail "the runner did not draw the calm English title"
japanese_title=$title
title=$work/sim-en/frame-000001.png
cmp -s "$title" "$japanese_title" && fail "the runner's English title is the Japanese one"
start_game calm-english --calm --language en
shows 800x600 1 0 0 || fail "--calm --language en does not open as the runner's title drawn so"
xdotool key Escape
wait_exit calm-english 0
title=$japanese_title
start_game fullscreen --fullscreen
wait_size "${screen_w}x$screen_h" || fail "--fullscreen does not fill the screen"
xdotool key F11
shows 800x600 1 0 0 || fail "leaving --fullscreen does not give the 800x600 window"
xdotool key Escape
wait_exit fullscreen 0

# --- Pause: P stops play under a dimmed picture, P again goes on ----------
start_game pause
xdotool key z
moving || fail "Z does not start a game that moves"
xdotool key p
still || fail "play goes on after P"
sky_share=$(ask share $sky)
[[ $sky_share == 0.0000 ]] || fail "paused, $sky_share of the picture is still at full light"
# The pause menu's panel: its edge and its ground below the last line.
[[ $(ask pixel 150 300) == 8090D0 && $(ask pixel 155 560) == 1C2340 ]] ||
    fail "paused, no pause menu in the middle"
xdotool key p
moving || fail "P again does not let play go on"
above "$(ask share $sky)" 0.3 || fail "after the pause the picture stays dim"
xdotool key p
still || fail "play goes on after P a second time"
# Escape goes back from the pause; quitting is the menu's last row, up
# from "resume".
xdotool key Escape
moving || fail "Escape does not go back from the pause"
xdotool key p
still || fail "play goes on after P a third time"
xdotool key Up Return
wait_exit pause 0
[[ ! -s $work/pause.err ]] || fail "the game wrote to stderr"

# --- An expose while the game stands still in the background -------------
start_game expose
xdotool key z
moving || fail "Z does not start a game that moves"
# Another program's window takes the focus; the game stands still.
"$cover_tool" beside 0 0 200 100 20000 &
other_pid=$!
still || fail "play goes on with the window in the background"
read -r wx wy < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $4 }
    /Absolute upper-left Y/ { y = $4 } END { print x, y }')
"$cover_tool" over "$((wx + 200))" "$((wy + 150))" 400 300 500 ||
    fail "cannot lay a window over the game"
sleep 0.5
[[ $(ask sum) == "$settled" ]] ||
    fail "after another window moved away the game's picture is not whole again"
kill "$other_pid"
wait "$other_pid" 2>/dev/null || true
xdotool windowfocus --sync "$window"
xdotool key Escape
wait_exit expose 0

# --- A German layout: the keys labelled Z and Y both start a game ---------
for label in z y; do
    setxkbmap de || fail "cannot set the German layout"
    start_game "layout-$label"
    shows 800x600 1 0 0 || fail "no title on a German layout"
    xdotool key "$label"
    started=
    for _ in $(seq 50); do
        [[ $(ask pixel 400 560) == "$ground" ]] && started=1 && break
        sleep 0.1
    done
    [[ -n $started ]] || fail "on a German layout the key labelled ${label^^} does not start a game"
    xdotool key Escape
    wait_exit "layout-$label" 0
    setxkbmap us
done

# --- The installed game, started from another directory ------------------
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    fail "cannot install into a scratch prefix: $(tail -3 "$work/install.log")"
mkdir "$work/elsewhere"
cd "$work/elsewhere" || fail "cannot enter a scratch directory"
game=$work/prefix/bin/pyroskip
"$game" --help | grep -qF "$work/prefix/share/pyroskip/BGMandSE/" ||
    fail "--help does not name the installed sounds' directory"
start_game installed
xdotool key z
moving || fail "the installed game does not start a game"
xdotool key Escape
wait_exit installed 0
[[ ! -s $work/installed.err ]] || fail "the installed game wrote to stderr: $(cat "$work/installed.err")"
# Without its data directory the same program says what it misses.
mv "$work/prefix/share/pyroskip" "$work/prefix/share/away"
start_game uninstalled
xdotool key Escape
wait_exit uninstalled 0
lines=$(grep -c 'cannot read sound file' "$work/uninstalled.err" || true)
[[ $lines == 5 ]] || fail "without its data directory the game reports $lines sound files, not 5"
: >"$work/uninstalled.err"

echo "window_fit_e2e: all checks passed"
