#!/usr/bin/env bash
# A player's first run under Xvfb, with a fresh HOME: the warning shows
# before the title, in the language the locale names; Escape there leaves
# without a file; Enter writes the choices and shows the runner's exact
# title in that language; the next run and a run with an option go straight
# to the title. Then confirm_quit = on: Escape asks, another key goes on,
# Escape and Enter quits.
# Usage: window_first_start_e2e.sh PYROSKIP PYROSKIP-SIM WINDOW-PICTURE
set -euo pipefail

game=$(realpath "$1")
sim=$(realpath "$2")
picture_tool=$(realpath "$3")
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
require_tools Xvfb xdotool
start_xvfb
unset PYROSKIP_SKIP_FIRST_START XDG_CONFIG_HOME LC_ALL LC_MESSAGES

ask() {  # question...
    "$picture_tool" "$window" "$@" || fail "cannot read the window"
}

for language in ja en; do
    "$sim" --frames 2 --png "$work/sim-$language" --every 1 --language "$language" \
        >/dev/null 2>"$work/sim.err" || fail "the runner did not draw the title"
done

shows() {  # reference.png
    for _ in $(seq 50); do
        [[ $(ask same "$1" 1 0 0) == 0 ]] && return 0
        sleep 0.1
    done
    return 1
}

# The screen fills the window with its panel colour.
shows_first_start() {
    for _ in $(seq 50); do
        awk -v s="$(ask share 1C2340)" 'BEGIN { exit !(s > 0.5) }' && return 0
        sleep 0.1
    done
    return 1
}

fresh_home() {  # name
    export HOME=$work/home-$1
    mkdir -p "$HOME"
    settings=$HOME/.config/pyroskip/settings.ini
}

# --- Escape on the first start: nothing written ------------------------
fresh_home leave
LANG=en_US.UTF-8 start_game leave
shows_first_start || fail "a fresh HOME does not show the first start"
xdotool key Escape
wait_exit leave 0
[[ ! -e $settings ]] || fail "leaving the first start wrote $settings"

# --- The locale preselects the language; Enter keeps it -----------------
for case in "en_US.UTF-8 en" "ja_JP.UTF-8 ja"; do
    read -r locale language <<<"$case"
    fresh_home "$language"
    LANG=$locale start_game "first-$language"
    shows_first_start || fail "$locale: no first start"
    sleep 0.3
    [[ $(ask same "$work/sim-$language/frame-000001.png" 1 0 0) != 0 ]] ||
        fail "$locale: the title shows under the first start"
    xdotool key Return
    shows "$work/sim-$language/frame-000001.png" ||
        fail "$locale: after the first start the window is not the runner's title in $language"
    xdotool key Escape
    wait_exit "first-$language" 0
    grep -qx "language = $language" "$settings" || fail "$locale: the file says $(cat "$settings")"
    grep -qx "calm = off" "$settings" || fail "$locale: calm is not kept off"
    # Shown once: the next run goes straight to the title (in the file's language).
    LANG=C start_game "again-$language"
    shows "$work/sim-$language/frame-000001.png" || fail "$locale: the second run is not the title"
    xdotool key Escape
    wait_exit "again-$language" 0
done

# --- An option skips it, and writes nothing ---------------------------------
fresh_home option
LANG=ja_JP.UTF-8 start_game option --language en
shows "$work/sim-en/frame-000001.png" || fail "--language en does not go straight to the title"
xdotool key Escape
wait_exit option 0
[[ ! -e $settings ]] || fail "a run with an option wrote $settings"

# --- confirm_quit = on ----------------------------------------------------
fresh_home confirm
mkdir -p "$(dirname "$settings")"
printf 'confirm_quit = on\n' >"$settings"
start_game confirm
shows "$work/sim-ja/frame-000001.png" || fail "confirm_quit: no title"
question() {  # the question's border
    for _ in $(seq 30); do
        [[ $(ask pixel 201 251) == 8090D0 ]] && return 0
        sleep 0.1
    done
    return 1
}
xdotool key Escape
question || fail "confirm_quit: Escape does not ask"
kill -0 "$game_pid" || fail "confirm_quit: Escape quit at once"
xdotool key x
shows "$work/sim-ja/frame-000001.png" || fail "confirm_quit: another key does not go on"
xdotool key Escape
question || fail "confirm_quit: the second Escape does not ask"
xdotool key Return
wait_exit confirm 0
[[ $(cat "$settings") == "confirm_quit = on" ]] || fail "confirm_quit: the file was rewritten"
