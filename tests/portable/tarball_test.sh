#!/usr/bin/env bash
# The portable tarball, unpacked in a home folder of its own and started from
# there with LD_LIBRARY_PATH unset: at most 12 MB, every library found, the
# launcher installed and removed again, and the title on a virtual display
# equal to the runner's frame 0 — also when fontconfig sees no font at all,
# so that the game draws with the face it ships.
# Usage: tarball_test.sh TARBALL PYROSKIP-SIM
set -euo pipefail
tarball=$1
sim=$2
game=  # set once unpacked
# shellcheck source=../window_lib.sh
source "$(dirname "$0")/../window_lib.sh"
require_tools Xvfb xdotool import compare desktop-file-validate update-mime-database gio
unset LD_LIBRARY_PATH

size=$(stat -c %s "$tarball") || fail "no tarball $tarball"
[[ $size -le $((12 * 1024 * 1024)) ]] || fail "the tarball has $size bytes, more than 12 MB"
export HOME=$work/home
mkdir -p "$HOME"
tar -C "$HOME" -xzf "$tarball" || fail "cannot unpack $tarball"
app=$(echo "$HOME"/pyroskip-*-linux-x86_64)
[[ -d $app ]] || fail "no pyroskip-*-linux-x86_64 folder in the tarball"
for f in README.txt licenses/Pyroskip.txt licenses/SDL2.txt licenses/VL-Gothic.txt install.sh \
         uninstall.sh pyroskip.desktop pyroskip-mime.xml pyroskip.png share/pyroskip/fonts/VL-Gothic-Regular.ttf \
         share/pyroskip/BGMandSE/bgm_sorabeat_healing03.mp3; do
    [[ -s $app/$f ]] || fail "the tarball has no $f"
done
grep -q 'glibc [0-9]' "$app/README.txt" || fail "README.txt names no glibc version"

for program in "$app"/bin/* "$app"/lib/*; do
    missing=$(ldd "$program" | grep 'not found') || true
    [[ -z $missing ]] || fail "$(basename "$program"): $missing"
done
# The bundled libraries come from lib/ ($ORIGIN), not from the system.
found_in() {  # program library
    realpath "$(ldd "$1" | awk -v lib="$2" '$1 == lib { print $3 }')" 2>/dev/null
}
for lib in libSDL2-2.0.so.0 libSDL2_ttf-2.0.so.0 libSDL2_mixer-2.0.so.0; do
    [[ $(found_in "$app/bin/pyroskip" $lib) == "$app/lib/$lib" ]] ||
        fail "the game takes $lib from '$(found_in "$app/bin/pyroskip" $lib)'"
done
[[ $(found_in "$app/bin/pyroskip-sim" libpng16.so.16) == "$app/lib/libpng16.so.16" ]] ||
    fail "the runner takes libpng from '$(found_in "$app/bin/pyroskip-sim" libpng16.so.16)'"

(cd "$HOME" && "$app/install.sh" --user >/dev/null) || fail "install.sh --user failed"
launcher=$HOME/.local/share/applications/pyroskip-portable.desktop
desktop-file-validate "$launcher" || fail "the installed launcher is not valid"
grep -qx "Exec=\"$app/bin/pyroskip\" %f" "$launcher" || fail "the launcher starts $(grep ^Exec "$launcher")"
# Replays are a file type of the user's now, which the launcher opens.
printf 'pyroskip replay 1\n' >"$work/game.replay"
type=$(XDG_DATA_HOME=$HOME/.local/share XDG_DATA_DIRS=$work/none gio info \
       -a standard::content-type "$work/game.replay" | sed -n 's/^ *standard::content-type: //p')
[[ $type == application/x-pyroskip-replay ]] || fail "an installed replay is of type '$type'"
grep -qx 'MimeType=application/x-pyroskip-replay;' "$launcher" || fail "the launcher opens no replays"
(cd "$HOME" && "$app/uninstall.sh" >/dev/null) || fail "uninstall.sh failed"
[[ ! -e $launcher ]] || fail "uninstall.sh left the launcher"
[[ ! -e $HOME/.local/share/mime/packages/pyroskip-portable.xml ]] || fail "uninstall.sh left the file type"

"$sim" --frames 1 --png "$work/runner" >/dev/null || fail "the runner failed"
no_fonts=$work/no-fonts.conf
printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' \
    "$work/fc-cache" >"$no_fonts"
start_xvfb
cd "$HOME"
game=$app/pyroskip
title_is_exact() {  # name
    local same= status
    for _ in $(seq 100); do
        import -window "$window" "$work/$1.png" 2>/dev/null &&
            [[ $(compare -metric AE "$work/$1.png" "$work/runner/frame-000000.png" null: 2>&1) == 0 ]] &&
            { same=1; break; }
        sleep 0.2
    done
    [[ -n $same ]] || fail "$1: the title differs from the runner's frame 0 in" \
        "$(compare -metric AE "$work/$1.png" "$work/runner/frame-000000.png" null: 2>&1) pixels"
    # To the focused window: see window_closed_streams.sh. Whether it got
    # there, the game's exit status tells.
    xdotool key Escape || true
    wait_exit "$1" 0
}
start_game system-fonts
title_is_exact system-fonts
FONTCONFIG_FILE=$no_fonts start_game no-fonts
title_is_exact no-fonts
[[ ! -s $work/no-fonts.err ]] || fail "with no fonts the game said: $(cat "$work/no-fonts.err")"
echo "$(basename "$tarball"): $size bytes, every library found in lib/, the launcher added and removed," \
    "the exact title from \$HOME with the system's fonts and with none"
