#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks what it holds,
# what it depends on, who maintains it, that its launcher is valid, and that
# replays are a file type of their own that the launcher opens.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pyroskip_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')

fail=0
expect() {
    if ! grep -qx -- "$1" <<<"$contents"; then
        echo "missing from the package: $1"
        fail=1
    fi
}
expect ./usr/bin/pyroskip
expect ./usr/bin/pyroskip-sim
for f in se_sorabeat_explosion06.wav se_sorabeat_battle07.mp3 bgm_sorabeat_healing03.mp3 \
         game_sorabeat_1_battle34.mp3 game_sorabeat_2_boss07.mp3; do
    expect "./usr/share/pyroskip/BGMandSE/$f"
done
expect ./usr/share/applications/pyroskip.desktop
expect ./usr/share/doc/pyroskip/copyright
expect ./usr/share/mime/packages/pyroskip.xml
for size in 16 32 48 64 128 256; do
    expect "./usr/share/icons/hicolor/${size}x${size}/apps/pyroskip.png"
done

depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libfontconfig1 fonts-vlgothic; do
    if ! grep -q "\b$dep\b" <<<"$depends"; then
        echo "not declared in Depends: $dep ($depends)"
        fail=1
    fi
done

maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer == *'<'*@*.*'>' && $maintainer != *localhost* ]] ||
    { echo "no maintainer address of the project's: $maintainer"; fail=1; }

dpkg-deb -x "$deb" "$work/root"
# The copyright file in Debian's machine-readable format: a header naming
# the format, a Files paragraph for everything, and the licence's full text.
copyright=$work/root/usr/share/doc/pyroskip/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    { echo "copyright: not in the machine-readable format"; fail=1; }
grep -qx 'Files: \*' "$copyright" || { echo "copyright: no paragraph for all files"; fail=1; }
licence=$(awk '/^Files: \*/ { f = 1 } f && /^License:/ { print $2; exit }' "$copyright")
[[ -n $licence ]] && [[ $(awk -v l="License: $licence" '$0 == l { n++ } END { print n }' "$copyright") == 2 ]] ||
    { echo "copyright: the licence '$licence' has no text of its own"; fail=1; }

desktop=$work/root/usr/share/applications/pyroskip.desktop
desktop-file-validate "$desktop" || fail=1
grep -qx 'Path=/usr/share/pyroskip' "$desktop" || { echo "launcher Path is wrong"; fail=1; }
grep -qx 'Exec=/usr/bin/pyroskip %f' "$desktop" || { echo "launcher Exec is wrong"; fail=1; }

# The file type as the desktop sees it, from a database built of the
# package's alone: a replay by its name, and by its first line without one;
# and the launcher is the application for it.
share=$work/root/usr/share
update-mime-database "$share/mime" || { echo "update-mime-database refuses the file type"; fail=1; }
printf 'pyroskip replay 1\n' >"$work/game.replay"
printf 'pyroskip replay 1\n' >"$work/game-without-suffix"
for file in game.replay game-without-suffix; do
    type=$(XDG_DATA_DIRS=$share XDG_DATA_HOME=$work/no-home gio info -a standard::content-type \
           "$work/$file" | sed -n 's/^ *standard::content-type: //p')
    [[ $type == application/x-pyroskip-replay ]] || { echo "$file is of type '$type'"; fail=1; }
done
update-desktop-database "$share/applications"
grep -qx 'application/x-pyroskip-replay=pyroskip.desktop;' "$share/applications/mimeinfo.cache" ||
    { echo "the launcher does not open replays: $(cat "$share/applications/mimeinfo.cache")"; fail=1; }
exit $fail
