#!/bin/sh
# Takes away the launcher and the replays' file type that install.sh --user
# added; the game's folder stays as it is (delete it yourself when you like).
set -eu
data=${XDG_DATA_HOME:-$HOME/.local/share}
launcher=$data/applications/pyroskip-portable.desktop
mime=$data/mime/packages/pyroskip-portable.xml
if [ -e "$mime" ] && grep -q 'application/x-pyroskip-replay' "$mime"; then
    rm -f "$mime"
    if command -v update-mime-database >/dev/null 2>&1; then
        update-mime-database "$data/mime" >/dev/null 2>&1 || true
    fi
fi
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
