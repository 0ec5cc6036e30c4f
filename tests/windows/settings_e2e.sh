#!/usr/bin/env bash
# The Windows game's settings under wine: %APPDATA%\Pyroskip\settings.ini
# with key.jump = J makes J start a game and Z not; a garbage settings file
# still gives the runner's exact title, one line naming the file as Windows
# spells it, and stays as it was; C writes calm = on over what the file
# holds, and leaves a folder in its place as it is.
# Usage: settings_e2e.sh APP-DIR
set -euo pipefail
app=$1
game=$app/pyroskip.exe
source "$(dirname "$0")/wine_lib.sh"
# shellcheck source=../window_lib.sh
source "$(dirname "$0")/../window_lib.sh"
require_tools Xvfb xdotool import convert compare
cd "$work"

$wine "$app/pyroskip-sim.exe" --frames 1 --png runner >/dev/null || fail "the runner failed"
use_fresh_settings_folder
start_wine_display

shot() {
    import -window "$window" "$1" 2>/dev/null
}
ground() {
    convert "$1" -format '%[pixel:p{20,560}]' info:
}
start() {  # name
    $wine "$game" >"$work/$1.out" 2>"$work/$1.err" &
    game_pid=$!
    window=$(find_game_window) || true
    [[ -n $window ]] || fail "$1: no window titled Pyroskip appeared"
    local same=
    for _ in $(seq 100); do
        shot title.png && [[ $(compare -metric AE title.png runner/frame-000000.png null: 2>&1) == 0 ]] &&
            { same=1; break; }
        sleep 0.2
    done
    [[ -n $same ]] || fail "$1: the title differs from the runner's frame 0"
    xdotool windowfocus --sync "$window" || fail "$1: cannot focus the window"
}
started() {
    for _ in $(seq 25); do
        shot play.png && [[ $(ground play.png) == "srgb(115,74,0)" ]] && return 0
        sleep 0.2
    done
    return 1
}
quit() {  # name
    press_escape
    wait_exit "$1" 0 30
}

mkdir -p "$folder"
printf 'key.jump = J\r\n' >"$settings"
start jump
xdotool key --window "$window" z
! started || fail "key.jump = J: Z still starts a game"
xdotool key --window "$window" j
started || fail "key.jump = J: J does not start a game"
quit jump
[[ ! -s $work/jump.err ]] || fail "key.jump = J: the game complained: $(cat "$work/jump.err")"

head -c 3000 /dev/urandom >"$settings"
cp "$settings" before.ini
start garbage
quit garbage
lines=$(wc -l <"$work/garbage.err")
[[ $lines -eq 1 ]] || fail "garbage: $lines lines on stderr, not 1: $(cat "$work/garbage.err")"
grep -qF "$appdata\\Pyroskip\\settings.ini" "$work/garbage.err" ||
    fail "garbage: the line does not name $appdata\\Pyroskip\\settings.ini: $(cat "$work/garbage.err")"
cmp -s "$settings" before.ini || fail "garbage: the file changed"
# C writes the file again with calm on and what it held; a folder in its
# place is left as it is, in one line.
printf 'music_volume = 70\r\n' >"$settings"
start calm
xdotool key --window "$window" c
for _ in $(seq 25); do
    grep -q '^calm = on' "$settings" && break
    sleep 0.2
done
quit calm
grep -q '^calm = on' "$settings" || fail "C: the file does not say calm = on: $(cat "$settings")"
grep -q '^music_volume = 70' "$settings" || fail "C: the file lost music_volume = 70"
rm -rf "$settings"
mkdir -p "$settings/inside"
start calm-folder
xdotool key --window "$window" c
sleep 1
quit calm-folder
[[ -d $settings/inside ]] || fail "C: the folder in the settings file's place was replaced"
grep -q 'cannot write .*settings.ini: a folder' "$work/calm-folder.err" ||
    fail "C: no line says the folder was not written: $(cat "$work/calm-folder.err")"
rm -rf "$folder"
echo "key.jump = J works, C keeps calm on beside the file's settings, and neither a garbage file" \
    "nor a folder is written over under wine"
