# What the tests of the Windows release share: wine with the prefix the
# windows_setup test made, quiet, and without the offers to install .NET and
# a browser engine. Sourced; WINE_PREFIX_DIR is set by CTest.
export WINEPREFIX=${WINE_PREFIX_DIR:?set by tests/windows.cmake}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# The first start's screen waits for a player: the tests skip it.
export PYROSKIP_SKIP_FIRST_START=1
# The title is compared with the runner's picture: its prompts stay off.
export PYROSKIP_NO_TITLE_PROMPTS=1
wine=/usr/lib/wine/wine64
# The last test's wine server may still be ending: a program started just
# then loses its connection ("recvmsg: Connection reset by peer").
/usr/lib/wine/wineserver -w 2>/dev/null || true

# The first window titled Pyroskip, within 60 s. Wine makes and drops windows
# of its own meanwhile, and an xdotool search that meets one as it goes stops
# with BadWindow: it is asked again.
find_game_window() {
    local found
    for _ in $(seq 300); do
        found=$(xdotool search --name '^Pyroskip$' 2>/dev/null | head -1) || true
        [[ -n $found ]] && { echo "$found"; return 0; }
        sleep 0.2
    done
    return 1
}

# Escape to the focused window, not --window: the game closes its window on
# the press, and an xdotool that then cannot find it leaves Escape held in the
# X server, which would end the next game at its start. The key is let go
# whatever xdotool says; the game's exit status tells whether it got there.
press_escape() {
    xdotool key Escape 2>/dev/null || true
    xdotool keyup Escape 2>/dev/null || true
}

# The game's settings folder under wine's %APPDATA% (`appdata`, Windows' own
# path), as `folder` and its file as `settings`, emptied now and again at the end whatever happens: the prefix
# is shared by the Windows tests, so no other test meets what this one made.
# Needs `fail` and `cleanup` from the test's own library.
use_fresh_settings_folder() {
    appdata=$($wine cmd /c 'echo %APPDATA%' | tr -d '\r') || fail "wine names no APPDATA"
    folder=$($wine winepath -u "$appdata\\Pyroskip" | tr -d '\r') || fail "no Unix path for $appdata"
    settings=$folder/settings.ini
    rm -rf "$folder"
    trap 'rm -rf "$folder"; cleanup' EXIT
}

# An X display of the test's own, and a wine server started afresh on it,
# with sound going nowhere.
start_wine_display() {
    start_xvfb
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    /usr/lib/wine/wineserver -w
    export SDL_AUDIODRIVER=dummy
}
