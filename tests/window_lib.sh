# What the real-window tests share: a scratch folder, a virtual display of
# their own, starting the game and waiting for its end. Sourced, with `game`
# already set; a script may set `fail_context` to a command that prints more
# on failure.
work=$(mktemp -d)
xvfb_pid=
game_pid=
window=
fail_context=:

cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    $fail_context >&2
    for f in "$work"/*.err; do
        [[ -s $f ]] && { echo "--- $f" >&2; cat "$f" >&2; }
    done
    exit 1
}

require_tools() {  # tool...
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh --test)"
    done
}

# Xvfb picks a free display number itself (-displayfd); the game gets the
# dummy audio driver and no choice of video driver.
start_xvfb() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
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
}

start_game() {  # name
    "$game" >"$work/$1.out" 2>"$work/$1.err" &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --name '^Pyroskip$' | head -1)
    [[ -n $window ]] || fail "$1: no window titled Pyroskip appeared"
    xdotool windowfocus --sync "$window" || fail "$1: cannot focus the window"
}

wait_exit() {  # name expected-status
    local status
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "$1: the game did not end"
    wait "$game_pid"
    status=$?
    game_pid=
    [[ $status -eq $2 ]] || fail "$1: exit status $status, not $2"
}
