#!/usr/bin/env bash
# Plays the real game window under Xvfb, reading its pixels back: the square
# walks 15 pixels a frame and jumps along the jump's own curve, a jump stands
# still in the background and goes on in the foreground, a level-5 game is
# lost and Z returns from the GAMEOVER screen to the title, and a machine
# without fonts or audio device still plays after one line on stderr for each.
# Usage: window_game_e2e.sh PYROSKIP WINDOW-CLOSE-REQUEST WINDOW-GAME-PROBE
set -euo pipefail

game=$1
close_request=$2
probe_tool=$3
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
show_last_probe() {
    [[ -z ${last:-} ]] || echo "last probe: $last"
    show_game_errors
}
fail_context=show_last_probe
require_tools Xvfb xdotool xwininfo

start_xvfb
# The pixels are the game's own framebuffer whichever way SDL shows them
# (window_e2e covers the default renderer). Without GL no Mesa JIT is loaded,
# which deadlocks under the sanitizers' slow unwinding, so this test runs in
# the sanitizer pass too.
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

# One look at the window; its fields land in the variables screen, ground,
# shake, square, name, banner, sky and sum.
last=
look() {
    last=$("$probe_tool" "$window") || fail "cannot read the window"
    local field
    for field in $last; do
        printf -v "${field%%=*}" '%s' "${field#*=}"
    done
}

# Looks until the condition (a shell expression over the fields) holds.
wait_for() {  # seconds description condition
    local deadline=$((SECONDS + $1))
    while ((SECONDS <= deadline)); do
        look
        eval "$3" && return 0
        sleep 0.05
    done
    fail "waited $1 s for $2"
}

above() {  # value limit
    awk -v v="$1" -v l="$2" 'BEGIN { exit !(v > l) }'
}

now_ms() {
    date +%s%3N
}

# Every height the square passes through in a jump with nothing held, from
# the movement rules: -35 on the frame of the press, then 2 more each frame
# while the speed is 12 or less, until it stands at 450 again.
jump_heights=$(awk 'BEGIN {
    y = 450; v = -35; y += v; print y; top = y
    while (1) {
        a = v > 12 ? 0 : 2; v += a; y += v
        if (y >= 450) break
        print y; if (y < top) top = y
    }
    if (top != 126) exit 1
}') || fail "the jump worked out from the rules does not top out at 126"

in_jump() {  # y
    grep -qx "$1" <<<"$jump_heights"
}

# Taps Z and follows the square until it has been seen in the air and is
# back on the ground; it must keep its x and pass only through the jump's
# heights. A few tries, for a slow machine whose looks miss the whole jump.
check_jump() {  # x
    local seen deadline y
    for _ in 1 2 3; do
        seen=
        xdotool key z
        deadline=$((SECONDS + 5))
        while ((SECONDS <= deadline)); do
            look
            [[ $square =~ ^(-?[0-9]+),(-?[0-9]+)$ ]] || continue
            [[ ${BASH_REMATCH[1]} == "$1" ]] || fail "the square moved sideways in a jump"
            y=${BASH_REMATCH[2]}
            if [[ $y == 450 ]]; then
                [[ -n $seen ]] && return 0
            else
                in_jump "$y" || fail "the square is at y $y, which no jump passes through"
                seen=1
            fi
        done
        [[ -n $seen ]] && fail "the square did not come down from its jump"
    done
    fail "the square was never seen in the air after Z"
}

# --- Walking and jumping ---------------------------------------------------
start_game walk
wait_for 20 "the title screen" '[[ $screen == title ]]'
xdotool key z
wait_for 10 "the square standing at (375, 450) in play" \
    '[[ $screen == play && $square == 375,450 ]]'

begin=$(now_ms)
xdotool keydown Right
sleep 0.25
xdotool keyup Right
held=$(($(now_ms) - begin))
# The square settles on the ground (it may blink for a moment after a hit),
# in the same place on two looks.
walked_x=
deadline=$((SECONDS + 5))
while ((SECONDS <= deadline)); do
    look
    if [[ $square =~ ^([0-9]+),450$ ]]; then
        [[ ${BASH_REMATCH[1]} == "$walked_x" ]] && break
        walked_x=${BASH_REMATCH[1]}
    fi
    sleep 0.1
done
[[ $square == "$walked_x,450" ]] || fail "the square does not stand still after the walk"
walked=$((walked_x - 375))
# 15 pixels a frame at 60 frames a second, at most, and at least one frame;
# the square stops at x 750.
most=$(((held * 60 / 1000 + 3) * 15))
((walked > 0)) || fail "holding Right did not move the square right (x $walked_x)"
((walked % 15 == 0)) || fail "the square walked $walked pixels, not a multiple of 15"
((walked <= most)) || fail "the square walked $walked pixels in $held ms"
echo "window_game_e2e: walked $walked pixels in $held ms"

check_jump "$walked_x"

# A jump stands still in the background and goes on in the foreground.
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
xdotool key z windowfocus --sync "$root"
frozen=
for _ in $(seq 40); do
    look
    before=$sum
    sleep 0.5
    look
    if [[ $sum == "$before" ]]; then
        frozen=$square
        break
    fi
done
[[ -n $frozen ]] || fail "the game goes on with the window in the background"
sleep 1
look
[[ $sum == "$before" ]] || fail "the picture changed with the window in the background"
echo "window_game_e2e: in the background the square stands at $frozen"
if [[ $frozen =~ ^([0-9]+),([0-9]+)$ ]]; then
    [[ ${BASH_REMATCH[1]} == "$walked_x" ]] || fail "the square stands at $frozen in a jump"
    [[ ${BASH_REMATCH[2]} == 450 ]] || in_jump "${BASH_REMATCH[2]}" ||
        fail "the square stands at $frozen, a height no jump passes through"
fi
xdotool windowfocus --sync "$window"
wait_for 5 "the square back on the ground after the jump" "[[ \$square == $walked_x,450 ]]"

xdotool key Escape
wait_exit walk 0
[[ ! -s $work/walk.err ]] || fail "the game wrote to stderr"
# Left during play: the game is in the records, as quit.
history=$XDG_DATA_HOME/pyroskip/history.txt
grep -Eq '^[0-9-]{10}T[0-9:]{8} 1 - quit [0-9]+\.[0-9] [0-5] -$' "$history" ||
    fail "the game left during play is not in the records as quit: $(cat "$history" 2>&1)"

# --- A lost level-5 game, back to the title -------------------------------
start_game lose
wait_for 20 "the title screen" '[[ $screen == title ]]'
# One Right more than level 5 needs; the level stops there.
xdotool key --delay 150 Right Right Right Right Right
xdotool key z
wait_for 10 "play" '[[ $screen == play ]]'
# Standing still at level 5 the fifth hit comes within a few seconds.
wait_for 90 "the result screen" '[[ $screen == result ]]'
[[ $square == 375,450 ]] || fail "the result screen shows the square at $square, not where it stood"
wait_for 10 "the GAMEOVER banner" 'above "$banner" 0.05'
above "$lead" 0.001 && fail "the banner starts left of x 80: GAMECLEAR, not GAMEOVER"
xdotool key z
wait_for 10 "the title after the game" '[[ $screen == title ]] && above "$name" 0.02'
"$close_request" "$window" || fail "cannot send the close request"
wait_exit lose 0

# --- No fonts, no audio device ---------------------------------------------
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$work/fonts.conf"
FONTCONFIG_FILE=$work/fonts.conf SDL_AUDIODRIVER=no-such-driver start_game bare
wait_for 20 "the sky" 'above "$sky" 0.9'
lines=$(wc -l <"$work/bare.err")
((lines == 2)) || fail "without fonts and audio stderr has $lines lines, not 2"
grep -qi font "$work/bare.err" || fail "no line tells of the missing font"
grep -qi audio "$work/bare.err" || fail "no line tells of the missing audio device"
xdotool key z
wait_for 10 "the square standing at (375, 450) on the ground" \
    '[[ $ground == 1 && $square == 375,450 ]]'
xdotool keydown Left
sleep 0.2
xdotool keyup Left
wait_for 5 "the square walking left" '[[ $square =~ ^[0-9]+,450$ && ${square%,*} -lt 375 ]]'
xdotool key Escape
wait_exit bare 0

echo "window_game_e2e: all checks passed"
