#!/bin/sh
# Adds Pyroskip to the desktop's menu for this user: a launcher in
# ~/.local/share/applications that starts the game from this folder, and
# the replays' file type in ~/.local/share/mime, so that a replay opens with it.
# Usage: ./install.sh --user      (undo with ./uninstall.sh)
set -eu
if [ "${1:-}" != "--user" ]; then
    echo "usage: $0 --user   (adds a launcher for this user to ~/.local/share/applications)" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
case $here in
    *"
"*) echo "install.sh: this folder's name has a line break; move it first" >&2; exit 1 ;;
esac
data=${XDG_DATA_HOME:-$HOME/.local/share}
apps=$data/applications
launcher=$apps/pyroskip-portable.desktop
mime=$data/mime/packages/pyroskip-portable.xml
# A launcher or a file type of that name that we did not write is left alone.
if [ -e "$launcher" ] && ! grep -q '^X-Pyroskip-Portable=true$' "$launcher"; then
    echo "install.sh: $launcher exists and is not ours; leaving it" >&2
    exit 1
fi
if [ -e "$mime" ] && ! grep -q 'application/x-pyroskip-replay' "$mime"; then
    echo "install.sh: $mime exists and is not ours; leaving it" >&2
    exit 1
fi
mkdir -p "$apps"
# Exec takes the path quoted, as the desktop entry format wants it: a
# backslash, quote, backquote or dollar escaped, the escapes escaped once
# more, and % doubled.
quoted=$(printf '%s' "$here/bin/pyroskip" |
         sed -e 's/\\/\\\\\\\\/g' -e 's/["`$]/\\\\&/g' -e 's/%/%%/g')
tmp=$(mktemp "$apps/.pyroskip-portable.XXXXXX")
trap 'rm -f "$tmp"' EXIT
# The folder's own launcher, pointed at this folder.
sed -e "s|^Exec=.*|Exec=\"$(printf '%s' "$quoted" | sed 's/[&|\\]/\\&/g')\" %f|" \
    -e "s|^Icon=.*|Icon=$(printf '%s' "$here/pyroskip.png" | sed 's/[&|\\]/\\&/g')|" \
    "$here/pyroskip.desktop" >"$tmp"
echo 'X-Pyroskip-Portable=true' >>"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$launcher"
trap - EXIT
mkdir -p "$data/mime/packages"
tmp=$(mktemp "$data/mime/packages/.pyroskip-portable.XXXXXX")
trap 'rm -f "$tmp"' EXIT
cp "$here/pyroskip-mime.xml" "$tmp"
chmod 644 "$tmp"
mv "$tmp" "$mime"
trap - EXIT
# The desktop reads the database built from the packages, where the tool is;
# the launcher's MimeType is read from the launcher itself.
if command -v update-mime-database >/dev/null 2>&1; then
    update-mime-database "$data/mime" >/dev/null 2>&1 || true
fi
echo "Pyroskip is in the menu now ($launcher)."
