#!/usr/bin/env bash
# The Windows game under wine on a virtual X display, started from another
# folder as a double-click would: --version answers; --help names its
# sounds' folder as Windows spells it; the window has the game's icon; the
# title screen equals the runner's frame 0 pixel for pixel (so the font
# beside the executable was found and drawn exactly as on Linux); Z starts a
# game; the music decodes (captured by SDL's disk audio driver); no sound
# file is missed; Escape ends the game with status 0.
# Usage: game_e2e.sh APP-DIR VERSION
set -euo pipefail
app=$1
version=$2
game=$app/pyroskip.exe
source "$(dirname "$0")/wine_lib.sh"
# shellcheck source=../window_lib.sh
source "$(dirname "$0")/../window_lib.sh"
require_tools Xvfb xdotool xprop import convert compare
cd "$work"

answer=$($wine "$game" --version | tr -d '\r') || fail "--version failed"
[[ $answer == "pyroskip $version" ]] || fail "--version answered '$answer'"

$wine "$app/pyroskip-sim.exe" --frames 1 --png runner >/dev/null || fail "the runner failed"

# --help names the folder beside the game as Windows spells it: the unpacked
# folder on wine's drive Z:, backslashes throughout.
folder="Z:${app//\//\\}"
sounds=$($wine "$game" --help | tr -d '\r' | grep '^Sounds: ') || fail "--help names no sounds folder"
[[ $sounds == "Sounds: BGMandSE\\ in the working directory, else $folder\\BGMandSE\\;" ]] ||
    fail "--help says '$sounds'"

start_xvfb
# Wine's desktop belongs to its server: one left from programs run without a
# display would have no X11 driver to make windows with.
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w
# The game's working directory has no BGMandSE/: its sounds are beside it.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw
$wine "$game" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
window=$(find_game_window) || true
[[ -n $window ]] || fail "no window titled Pyroskip appeared"

shot() {
    import -window "$window" "$1" 2>/dev/null
}

# The window has the game's icon, which wine takes from the program's
# resources (its default is a different picture). The drawing's layout on
# 256 units: sky above 200, ground below, the black square across 40 to 120
# and down 120 to 200.
icon_pixel() {  # units-across units-down
    printf '%08x' "${icon[$((2 + $2 * height / 256 * width + $1 * width / 256))]:-0}"
}
is_game_icon() {
    mapfile -t icon < <(xprop -id "$window" -notype 32c _NET_WM_ICON 2>/dev/null |
                        sed -n 's/^_NET_WM_ICON = //p' | sed 's/, /\n/g')
    width=${icon[0]:-0}
    height=${icon[1]:-0}
    [[ $width -ge 16 && $(icon_pixel 128 0) == ff6bc6ff && $(icon_pixel 10 250) == ff734a00 &&
       $(icon_pixel 80 160) == ff000000 ]]
}
# Wine sets the icon a moment after the window shows.
for _ in $(seq 50); do
    is_game_icon && break
    sleep 0.2
done
is_game_icon || fail "the window's ${width}x$height icon is not the game's:" \
    "$(icon_pixel 128 0) $(icon_pixel 10 250) $(icon_pixel 80 160)"

# The picture settles on the title within a few seconds of the window
# appearing (wine maps it before the first frame is shown).
same=
for _ in $(seq 100); do
    shot title.png && [[ $(compare -metric AE title.png runner/frame-000000.png null: 2>&1) == 0 ]] &&
        { same=1; break; }
    sleep 0.2
done
[[ -n $same ]] || fail "the title screen differs from the runner's frame 0 in" \
    "$(compare -metric AE title.png runner/frame-000000.png null: 2>&1) pixels"

ground() {
    convert "$1" -format '%[pixel:p{20,560}]' info:
}
[[ $(ground title.png) != "srgb(115,74,0)" ]] || fail "the title shows the ground"
xdotool windowfocus --sync "$window" || fail "cannot focus the window"
xdotool key --window "$window" z
started=
for _ in $(seq 50); do
    shot play.png && [[ $(ground play.png) == "srgb(115,74,0)" ]] && { started=1; break; }
    sleep 0.2
done
[[ -n $started ]] || fail "Z did not start a game"

# The title music has played for a while: the capture is more than silence.
[[ -f audio.raw ]] || fail "no sound was captured"
bytes=$(wc -c <audio.raw)
[[ $bytes -gt 44100 ]] || fail "only $bytes bytes of sound were captured"
[[ $(tr -d '\000' <audio.raw | head -c 64 | wc -c) -eq 64 ]] || fail "the captured sound is silence"

press_escape
# Closing the window takes wine a few seconds.
wait_exit Escape 0 30
[[ ! -s game.err ]] || fail "the game complained: $(cat game.err)"
echo "title equals the runner's frame 0; Z started a game; $bytes bytes of sound; Escape ended with 0"
