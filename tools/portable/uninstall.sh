#!/bin/sh
# Takes away the launcher that install.sh --user added; the game's folder
# stays as it is (delete it yourself when you like).
set -eu
launcher=${XDG_DATA_HOME:-$HOME/.local/share}/applications/pyroskip-portable.desktop
if [ ! -e "$launcher" ]; then
    echo "No launcher to remove ($launcher)."
    exit 0
fi
if ! grep -q '^X-Pyroskip-Portable=true$' "$launcher"; then
    echo "uninstall.sh: $launcher is not ours; leaving it" >&2
    exit 1
fi
rm -f "$launcher"
echo "Removed $launcher."
