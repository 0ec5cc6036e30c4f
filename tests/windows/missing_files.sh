#!/usr/bin/env bash
# The Windows game unpacked without its fonts\ and BGMandSE\ folders, started
# from a folder that has neither: a message box names the font file it
# expected (wine's trace of message boxes shows its text), stderr has one
# line for the font and one per sound naming both places it looked, all in
# Windows' spelling, and once the box is closed the game plays on, silent
# and without text, until Escape ends it with status 0.
# Usage: missing_files.sh APP-DIR
set -euo pipefail
source "$(dirname "$0")/wine_lib.sh"
# shellcheck source=../window_lib.sh
source "$(dirname "$0")/../window_lib.sh"
require_tools Xvfb xdotool xprop import convert
app=$work/unpacked
cp -r "$1" "$app"
rm -r "$app/fonts" "$app/BGMandSE"
mkdir "$work/elsewhere"
cd "$work/elsewhere"

windows_path() {  # a path under / as wine's drive Z: shows it
    local path=${1//\//\\}
    echo "Z:$path"
}
font=$(windows_path "$app/fonts/VL-Gothic-Regular.ttf")

start_xvfb
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w
WINEDEBUG=-all,+msgbox $wine "$app/pyroskip.exe" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
box=
for _ in $(seq 300); do
    grep -q 'MSGBOX_OnInit' "$work/game.err" && break
    sleep 0.2
done
text=$(grep -m1 'MSGBOX_OnInit' "$work/game.err") || fail "no message box came up"
[[ $text == *"L\"The font file\\n${font//\\/\\\\}\\nis missing"* ]] ||
    fail "the message box does not name $font: $text"

# The box is the window of a fixed size (the game's can be resized); Return
# presses its OK.
for _ in $(seq 50); do
    for id in $(xdotool search --name '^Pyroskip$' 2>/dev/null); do
        [[ $(xprop -id "$id" WM_NORMAL_HINTS 2>/dev/null) != *"maximum size"* ]] || box=$id
    done
    [[ -n $box ]] && break
    sleep 0.2
done
[[ -n $box ]] || fail "the message box has no window"
window=$(xdotool search --name '^Pyroskip$' | grep -vx "$box" | head -1) || fail "no game window"
# The box may not be mapped yet when it is found (X refuses to focus it), so
# focus and Return are tried again until it is gone.
closed=
for _ in $(seq 25); do
    xdotool windowfocus --sync "$box" 2>/dev/null && xdotool key --window "$box" Return 2>/dev/null
    for _ in $(seq 10); do
        xdotool getwindowname "$box" >/dev/null 2>&1 || { closed=1; break 2; }
        sleep 0.2
    done
done
[[ -n $closed ]] || fail "Return did not close the message box"

# The game plays on: Z starts a game, the ground shows.
xdotool windowfocus --sync "$window" || fail "cannot focus the window"
xdotool key --window "$window" z
started=
for _ in $(seq 50); do
    import -window "$window" play.png 2>/dev/null &&
        [[ $(convert play.png -format '%[pixel:p{20,560}]' info:) == "srgb(115,74,0)" ]] &&
        { started=1; break; }
    sleep 0.2
done
[[ -n $started ]] || fail "after the message box Z did not start a game"
press_escape
wait_exit Escape 0 30

lines=$(grep -v ':msgbox:' "$work/game.err" | tr -d '\r')
[[ $(grep -c '^pyroskip: no font for ' <<<"$lines") -eq 1 ]] ||
    fail "not one line for the font: $lines"
grep -qF "$font is missing" <<<"$lines" || fail "the font's line does not name $font: $lines"
here=$(windows_path "$work/elsewhere")
for sound in se_sorabeat_explosion06.wav bgm_sorabeat_healing03.mp3 game_sorabeat_1_battle34.mp3 \
    game_sorabeat_2_boss07.mp3 se_sorabeat_battle07.mp3; do
    line="pyroskip: cannot read sound file: neither $here\\BGMandSE\\$sound"
    line+=" nor $(windows_path "$app")\\BGMandSE\\$sound exists"
    grep -qxF "$line" <<<"$lines" || fail "no line '$line' in: $lines"
done
[[ $(wc -l <<<"$lines") -eq 6 ]] || fail "more than the six lines: $lines"
[[ $lines != */* ]] || fail "a path with a forward slash: $lines"
echo "the message box names $font; six lines on stderr; the game played on and ended with 0"
