#!/usr/bin/env bash
# The settings file with the real window under Xvfb: a run that changes
# nothing (muting aside, which shows the mute mark for a moment) writes
# nothing; key.jump = J, in the file or chosen in the pause menu, makes J
# start a game and Z not; a garbage, a 10 MB and a folder settings file each still give the
# runner's exact title, one line on stderr naming the file, and stay as they
# were; a named pipe or a link to a device in its place stays as it is when
# C changes a setting. With the title's prompts on, the window is the
# runner's title under the front end's own drawing of prompts that name J
# for key.jump = J and Z without it; a level-5 game lost standing still
# ends under the result card drawn for the game the records hold.
# Usage: window_settings_e2e.sh PYROSKIP PYROSKIP-SIM WINDOW-PICTURE OVERLAY-DUMP
set -euo pipefail

game=$(realpath "$1")
sim=$(realpath "$2")
picture_tool=$(realpath "$3")
overlay_dump=$(realpath "$4")
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
require_tools Xvfb xdotool import convert compare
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

# --- The title's prompts name the bindings --------------------------------
# The window shows the runner's title with the overlay drawn by the front end
# for the same settings laid over it (the prompts' panel is opaque).
prompts_shown() {  # name key [settings-file]
    local name=$1 key=$2 reference=$work/prompts-$1.png
    "$overlay_dump" ${3:+--settings "$3"} --title "$work/prompts-$name.rgba" \
        >"$work/prompts-$name.txt" || fail "$name: the overlay dump failed"
    [[ $(head -1 "$work/prompts-$name.txt") == "$key: start"* ]] ||
        fail "$name: the prompts say $(head -1 "$work/prompts-$name.txt")"
    convert "$title" \( -size 800x600 -depth 8 "rgba:$work/prompts-$name.rgba" \) -composite \
        -alpha off "PNG24:$reference" || fail "$name: cannot lay the prompts over the title"
    [[ $(compare -metric AE "$title" "$reference" null: 2>&1) != 0 ]] ||
        fail "$name: the dump draws no prompts"
    unset PYROSKIP_NO_TITLE_PROMPTS
    start_game "prompts-$name"
    export PYROSKIP_NO_TITLE_PROMPTS=1
    for _ in $(seq 50); do
        [[ $(ask same "$reference" 1 0 0) == 0 ]] && break
        sleep 0.1
    done
    [[ $(ask same "$reference" 1 0 0) == 0 ]] ||
        fail "$name: the window is not the title under the prompts for $key"
}
rm -rf "$settings"
prompts_shown default Z
quit_game prompts-default
mkdir -p "$(dirname "$settings")"
printf 'key.jump = J\n' >"$settings"
prompts_shown jump J "$settings"
[[ $(compare -metric AE "$work/prompts-default.png" "$work/prompts-jump.png" null: 2>&1) != 0 ]] ||
    fail "the prompts for J and for Z look the same"

# --- The result card of the game just played ------------------------------
# Level 5 (one Right more than it needs), J, standing still: the fifth hit
# comes within a few seconds. The card's pixels are the dump's for the
# records' last game; the card's border marks that it shows.
xdotool key --delay 150 Right Right Right Right Right
xdotool key j
leaves_title || fail "result card: J does not start a game"
history=$XDG_DATA_HOME/pyroskip/history.txt
for _ in $(seq 900); do
    [[ -s $history && $(ask pixel 140 250) == 8090D0 ]] && break
    sleep 0.1
done
[[ -s $history ]] || fail "result card: the game did not end in 90 s"
sleep 0.3
import -window "$window" "$work/result.png" 2>/dev/null || fail "result card: cannot read the window"
"$overlay_dump" --settings "$settings" --history "$history" "$work/card.rgba" >"$work/card.txt" ||
    fail "result card: the overlay dump failed"
read -r _ level _ outcome seconds hits _ < <(tail -1 "$history")
[[ $level == 5 && $outcome == lost ]] || fail "result card: the records hold $(tail -1 "$history")"
grep -qx "Time survived: $seconds s" "$work/card.txt" && grep -qx "Hits taken: $hits" "$work/card.txt" ||
    fail "result card: the card's lines for $seconds s and $hits hits are $(cat "$work/card.txt")"
[[ $(convert -size 800x600 -depth 8 "rgba:$work/card.rgba" -format '%[hex:p{141,251}]' info:) == \
    8090D0FF ]] || fail "result card: the dump draws no card"
convert "$work/result.png" \( -size 800x600 -depth 8 "rgba:$work/card.rgba" \) -composite \
    -alpha off "PNG24:$work/result-card.png"
[[ $(compare -metric AE "$work/result.png" "$work/result-card.png" null: 2>&1) == 0 ]] ||
    fail "result card: the window's card is not the one drawn for $(tail -1 "$history")"
quit_game prompts-jump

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
