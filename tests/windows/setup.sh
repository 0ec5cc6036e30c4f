#!/usr/bin/env bash
# Unpacks the release zip into a folder whose name has a space and Japanese
# in it, as a player might, and makes the wine prefix the other tests share.
# Usage: setup.sh ZIP UNPACK-DIR
set -euo pipefail
zip=$1
unpack=$2
source "$(dirname "$0")/wine_lib.sh"
# A wine server left by the last run still writes into its prefix.
if [[ -d $WINEPREFIX ]]; then
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    /usr/lib/wine/wineserver -w 2>/dev/null || true
fi
rm -rf "$unpack" "$WINEPREFIX"
mkdir -p "$unpack"
unzip -q "$zip" -d "$unpack"
$wine wineboot --init >/dev/null 2>&1
/usr/lib/wine/wineserver -w
[[ -f $WINEPREFIX/system.reg ]] || { echo "FAIL: wine made no prefix in $WINEPREFIX" >&2; exit 1; }
echo "unpacked into $unpack; wine prefix $WINEPREFIX"
