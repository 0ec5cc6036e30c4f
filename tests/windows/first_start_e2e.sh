#!/usr/bin/env bash
# The Windows game's first start under wine: with no %APPDATA%\Pyroskip\
# settings.ini the window shows the warning's panel, not the title; Enter
# writes the file with the language wine's UI language named and goes on to
# the runner's exact title in that language. Wine takes its UI language
# from LANG, so en_US.UTF-8 and ja_JP.UTF-8 each preselect their own
# (made here with localedef where the system has not got them).
# Usage: first_start_e2e.sh APP-DIR
set -euo pipefail
app=$1
game=$app/pyroskip.exe
source "$(dirname "$0")/wine_lib.sh"
# shellcheck source=../window_lib.sh
source "$(dirname "$0")/../window_lib.sh"
require_tools Xvfb xdotool import convert compare localedef
unset PYROSKIP_SKIP_FIRST_START LC_ALL LC_MESSAGES
cd "$work"

# A locale glibc does not know leaves wine in C, where the game's folder
# name cannot even be spelled. A LOCPATH of ours is the only place looked
# in, so it gets both.
if [[ $(locale -a | grep -ciE '^(en_US|ja_JP)\.utf-?8$') != 2 ]]; then
    export LOCPATH=$work/locales
    mkdir -p "$LOCPATH"
    for locale in en_US ja_JP; do
        localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8" ||
            fail "localedef cannot make $locale.UTF-8"
    done
fi

for language in en ja; do
    $wine "$app/pyroskip-sim.exe" --frames 2 --every 1 --language "$language" \
        --png "runner-$language" >/dev/null || fail "the runner failed"
done
use_fresh_settings_folder
start_wine_display

shot() {
    import -window "$window" shot.png 2>/dev/null
}
same_as() {  # reference.png
    [[ $(compare -metric AE shot.png "$1" null: 2>&1) == 0 ]]
}
# The share of the window in the first start's panel colour.
panel_share() {
    convert shot.png -fill white -opaque '#1C2340' -fill black +opaque white \
        -colorspace gray -format '%[fx:mean]' info:
}

for case in "en_US.UTF-8 en" "ja_JP.UTF-8 ja"; do
    read -r locale language <<<"$case"
    rm -rf "$folder"
    LANG=$locale $wine "$game" >"$work/$language.out" 2>"$work/$language.err" &
    game_pid=$!
    window=$(find_game_window) || true
    [[ -n $window ]] || fail "$locale: no window titled Pyroskip appeared"
    shown=
    for _ in $(seq 100); do
        shot && awk -v s="$(panel_share)" 'BEGIN { exit !(s > 0.5) }' && { shown=1; break; }
        sleep 0.2
    done
    [[ -n $shown ]] || fail "$locale: a fresh settings folder does not show the first start"
    same_as "runner-$language/frame-000001.png" && fail "$locale: the title shows under the first start"
    [[ ! -e $settings ]] || fail "$locale: the first start wrote $settings before a choice"
    xdotool windowfocus --sync "$window" || fail "$locale: cannot focus the window"
    xdotool key --window "$window" Return
    titled=
    for _ in $(seq 50); do
        shot && same_as "runner-$language/frame-000001.png" && { titled=1; break; }
        sleep 0.2
    done
    [[ -n $titled ]] || fail "$locale: after Enter the window is not the runner's title in $language"
    press_escape
    wait_exit "$locale" 0 30
    [[ -f $settings ]] || fail "$locale: Enter wrote no $settings"
    tr -d '\r' <"$settings" | grep -qx "language = $language" ||
        fail "$locale: the file does not say language = $language: $(cat "$settings")"
done
rm -rf "$folder"
echo "under wine a fresh settings folder shows the first start, LANG preselects English or" \
    "Japanese, and Enter writes the choice and goes on to the title"
