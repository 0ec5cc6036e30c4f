# What the real-window tests share: a scratch folder, a virtual display of
# their own, starting the game and waiting for its end (test_lib.sh). Sourced,
# with `game` already set; on failure the game's stderr files are shown.
# shellcheck source=test_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/test_lib.sh"
work=$(mktemp -d)
# The player's own settings file is never read or written by a test.
export XDG_CONFIG_HOME=$work/config
# The first start's screen waits for a player: the tests skip it.
export PYROSKIP_SKIP_FIRST_START=1
# The title is compared with the runner's picture: its prompts stay off.
export PYROSKIP_NO_TITLE_PROMPTS=1
xvfb_pid=
wm_pid=
game_pid=
window=

cleanup() {
    local pid
    for pid in "$game_pid" "$wm_pid" "$xvfb_pid"; do
        [[ -z $pid ]] || kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

show_game_errors() {
    local f
    for f in "$work"/*.err; do
        [[ ! -s $f ]] || { echo "--- $f"; cat "$f"; }
    done
}
fail_context=show_game_errors

require_tools() {  # tool...
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh --test)"
    done
}

# Xvfb picks a free display number itself (-displayfd); the game gets the
# dummy audio driver and no choice of video driver.
start_xvfb() {  # [screen WxHxDEPTH]
    exec 3>"$work/display"
    # -noreset: a game that starts while the server resets after the last one
    # ended would find no display.
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [[ -s $work/display ]] && break
        sleep 0.1
    done
    [[ -s $work/display ]] || fail "Xvfb did not start"
    DISPLAY=:$(head -1 "$work/display")
    export DISPLAY
    export SDL_AUDIODRIVER=dummy
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY
    # A finished game adds to the player's records: a folder of the test's own.
    export XDG_DATA_HOME=$work/data
}

# A small window manager, for what only one gives: resizing, fullscreen,
# focus going to new windows. Waits until it has taken over the screen.
start_window_manager() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    fail "the window manager did not start"
}

start_game() {  # name [option...]
    local name=$1
    shift
    "$game" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    game_pid=$!
    find_window "$name"
}

# The game's window in `window`, focused. Only once it is shown: a window
# manager maps it a moment after SDL creates it, and an unmapped window
# cannot take the focus. A search fails now and then when a window vanishes
# under it: search again.
find_window() {  # name
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Pyroskip$' 2>/dev/null | head -1) || true
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || fail "$1: no window titled Pyroskip appeared"
    xdotool windowfocus --sync "$window" || fail "$1: cannot focus the window"
}

# Waits until the window game probe (`probe_tool`) reads the screen `name`
# from the window; the last one read is left in `screen`.
screen=
wait_for_screen() {  # seconds name
    local deadline=$((SECONDS + $1)) field
    while ((SECONDS <= deadline)); do
        for field in $("$probe_tool" "$window"); do
            [[ $field == screen=* ]] && screen=${field#screen=}
        done
        [[ $screen == "$2" ]] && return 0
        sleep 0.1
    done
    fail "waited $1 s for the $2 screen (last: $screen)"
}
