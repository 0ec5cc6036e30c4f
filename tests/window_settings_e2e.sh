#!/usr/bin/env bash
# The settings file with the real window under Xvfb: a run that changes
# nothing (muting aside, which shows the mute mark for a moment) writes
# nothing; key.jump = J, in the file or chosen in the pause menu, makes J
# start a game and Z not; a garbage, a 10 MB and a folder settings file each still give the
# runner's exact title, one line on stderr naming the file, and stay as they
# were; a named pipe or a link to a device in its place stays as it is when
# C changes a setting.
# Usage: window_settings_e2e.sh PYROSKIP PYROSKIP-SIM WINDOW-PICTURE
set -euo pipefail

game=$(realpath "$1")
sim=$(realpath "$2")
picture_tool=$(realpath "$3")
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
require_tools Xvfb xdotool
start_xvfb

settings=$XDG_CONFIG_HOME/pyroskip/settings.ini

ask() {  # question...
    "$picture_tool" "$window" "$@" || fail "cannot read the window"
}

"$sim" --frames 2 --png "$work/sim" --every 1 >/dev/null 2>"$work/sim.err" ||
    fail "the runner did not draw the title"
title=$work/sim/frame-000001.png

# The window shows the runner's title, pixel for pixel (waits for it).
shows_title() {
    for _ in $(seq 50); do
        [[ $(ask same "$title" 1 0 0) == 0 ]] && return 0
        sleep 0.1
    done
    return 1
}

leaves_title() {
    for _ in $(seq 30); do
        [[ $(ask same "$title" 1 0 0) != 0 ]] && return 0
        sleep 0.1
    done
    return 1
}

quit_game() {  # name
    xdotool key Escape
    wait_exit "$1" 0
}

# --- Defaults: the settings folder under HOME; nothing is written ---------
home=$work/home
mkdir -p "$home"
saved_home=$HOME
export HOME=$home
unset XDG_CONFIG_HOME
start_game defaults
shows_title || fail "defaults: the window does not show the runner's title"
# M: the mute mark at the top right for a moment, then the title again.
xdotool key m
for _ in $(seq 20); do
    [[ $(ask pixel 724 30) == 8090D0 ]] && break
    sleep 0.1
done
[[ $(ask pixel 724 30) == 8090D0 ]] || fail "M shows no mute mark"
shows_title || fail "the mute mark does not go away"
xdotool key Right
leaves_title || fail "defaults: Right does not reach the game"
quit_game defaults
export HOME=$saved_home XDG_CONFIG_HOME=$work/config
[[ -z $(find "$home" -path '*pyroskip*') ]] ||
    fail "a run that changed nothing wrote: $(find "$home" -path '*pyroskip*')"
[[ ! -s $work/defaults.err ]] || fail "defaults: the game wrote to stderr"

# --- key.jump = J: J starts a game, Z no longer does ----------------------
jump_is_j() {  # name
    shows_title || fail "$1: the window does not show the title"
    xdotool key z
    sleep 0.5
    [[ $(ask same "$title" 1 0 0) == 0 ]] || fail "$1: Z still starts a game"
    xdotool key j
    leaves_title || fail "$1: J does not start a game"
    quit_game "$1"
    [[ ! -s $work/$1.err ]] || fail "$1: the game wrote to stderr"
}

mkdir -p "$(dirname "$settings")"
printf '# mine\nkey.jump = J\n' >"$settings"
start_game jump-file
jump_is_j jump-file
[[ $(cat "$settings") == $'# mine\nkey.jump = J' ]] || fail "key.jump = J: the file was rewritten"

# The same through the menu: P, down to jump's row (the thirteenth below resume,
# after the replay's, the records' and the daily's rows), Enter, J, P. The menu covers the
# title while open.
rm -rf "$XDG_CONFIG_HOME"
start_game jump-menu-set
shows_title || fail "jump-menu: the window does not show the title"
xdotool key p
leaves_title || fail "jump-menu: P shows no menu"
xdotool key Down Down Down Down Down Down Down Down Down Down Down Down Down Return j p
shows_title || fail "jump-menu: P does not leave the menu"
grep -qx 'key.jump = J' "$settings" || fail "jump-menu: the file does not say key.jump = J"
xdotool key z
sleep 0.5
[[ $(ask same "$title" 1 0 0) == 0 ]] || fail "jump-menu: Z still starts a game"
quit_game jump-menu-set
start_game jump-menu
jump_is_j jump-menu

# --- Broken files: the exact title, one line, the file left alone ---------
for kind in garbage large folder; do
    rm -rf "$settings"
    case $kind in
        garbage) head -c 5000 /dev/urandom >"$settings" ;;
        large) head -c 10485760 /dev/zero | tr '\0' 'x' >"$settings" ;;
        folder) mkdir -p "$settings/inside" ;;
    esac
    before=$(find "$settings" -type f -exec cksum {} + | sort)
    start_game "broken-$kind"
    shows_title || fail "$kind settings file: the window does not show the runner's title"
    quit_game "broken-$kind"
    lines=$(wc -l <"$work/broken-$kind.err")
    [[ $lines -eq 1 ]] || fail "$kind settings file: $lines lines on stderr, not 1"
    grep -qF "$settings" "$work/broken-$kind.err" || fail "$kind settings file: the line does not name it"
    [[ $(find "$settings" -type f -exec cksum {} + | sort) == "$before" ]] ||
        fail "$kind settings file: changed by a run that changed nothing"
done
# --- Not a regular file: C turns calm on for the run, the file stays ------
# As root the device is one made here, which a faulty writer may replace.
device=/dev/null
if [[ $(id -u) == 0 ]] && mknod "$work/null-device" c 1 3 2>/dev/null; then
    device=$work/null-device
fi
for kind in fifo device-link; do
    rm -rf "$settings"
    case $kind in
        fifo) mkfifo "$settings" ;;
        device-link) ln -s "$device" "$settings" ;;
    esac
    start_game "odd-$kind"
    shows_title || fail "$kind settings file: the window does not show the runner's title"
    xdotool key c
    leaves_title || fail "$kind settings file: C does not turn calm pictures on"
    quit_game "odd-$kind"
    grep -q "cannot write $settings: not a regular file" "$work/odd-$kind.err" ||
        fail "$kind settings file: no line says it was not written: $(cat "$work/odd-$kind.err")"
    case $kind in
        fifo) [[ -p $settings ]] || fail "the settings pipe was replaced" ;;
        device-link) [[ -L $settings && -c $device ]] || fail "the link or $device was replaced" ;;
    esac
done
echo "window_settings_e2e: passed"
