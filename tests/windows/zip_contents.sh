#!/usr/bin/env bash
# The release zip holds what a player needs and what the licences ask for,
# stays within 8 MB, and its programs and DLLs import nothing but each other
# and Windows' own DLLs. The programs carry an icon, their version and a
# manifest that declares the game DPI-aware and UTF-8 the code page.
# Usage: zip_contents.sh ZIP APP-DIR VERSION
set -euo pipefail
zip=$1
app=$2
version=$3
# shellcheck source=../test_lib.sh
source "$(dirname "$0")/../test_lib.sh"

size=$(wc -c <"$zip")
[[ $size -le $((8 * 1024 * 1024)) ]] || fail "the zip is $size bytes, more than 8 MB"
top=$(unzip -Z1 "$zip" | cut -d/ -f1 | sort -u)
[[ $top == "$(basename "$zip" .zip)" ]] || fail "the zip does not hold one folder named after it: $top"

bundled=(SDL2.dll SDL2_ttf.dll SDL2_mixer.dll)
# File, and a phrase that shows it is what it claims to be.
checks=(
    "pyroskip.exe|"
    "pyroskip-sim.exe|"
    "SDL2.dll|"
    "SDL2_ttf.dll|"
    "SDL2_mixer.dll|"
    "fonts/VL-Gothic-Regular.ttf|"
    "BGMandSE/se_sorabeat_explosion06.wav|"
    "BGMandSE/bgm_sorabeat_healing03.mp3|"
    "BGMandSE/game_sorabeat_1_battle34.mp3|"
    "BGMandSE/game_sorabeat_2_boss07.mp3|"
    "BGMandSE/se_sorabeat_battle07.mp3|"
    "README.txt|Press Z to start"
    "licenses/Pyroskip.txt|Copyright: 2026 Pyroskip developers"
    "licenses/SDL2.txt|Sam Lantinga"
    "licenses/SDL2_ttf.txt|Sam Lantinga"
    "licenses/SDL2_mixer.txt|Sam Lantinga"
    "licenses/dr_mp3.txt|Public Domain"
    "licenses/FreeType.txt|The FreeType Project LICENSE"
    "licenses/libpng.txt|PNG Reference Library"
    "licenses/zlib.txt|Jean-loup Gailly"
    "licenses/VL-Gothic.txt|M+"
    "licenses/GCC-runtime.txt|GCC RUNTIME LIBRARY EXCEPTION"
    "licenses/MinGW-w64-runtime.txt|winpthreads"
)
for check in "${checks[@]}"; do
    file=${check%%|*}
    phrase=${check#*|}
    [[ -s $app/$file ]] || fail "$file is missing or empty"
    if [[ -n $phrase ]]; then
        grep -qF "$phrase" "$app/$file" || fail "$file does not say '$phrase'"
    fi
done

# Windows' own DLLs, as the programs and the bundled libraries use them.
system_dlls="advapi32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
setupapi.dll shell32.dll user32.dll version.dll winmm.dll"
allowed=" $(echo "$system_dlls ${bundled[*]}" | tr 'A-Z' 'a-z' | tr '\n' ' ') "
for binary in pyroskip.exe pyroskip-sim.exe "${bundled[@]}"; do
    imports=$(x86_64-w64-mingw32-objdump -p "$app/$binary" | sed -n 's/^\s*DLL Name: //p' |
              tr 'A-Z' 'a-z')
    [[ -n $imports ]] || fail "$binary imports nothing: not a Windows program?"
    for dll in $imports; do
        [[ $allowed == *" $dll "* ]] || fail "$binary imports $dll, which is neither bundled nor Windows' own"
    done
done
headers=$(x86_64-w64-mingw32-objdump -p "$app/pyroskip.exe")
[[ $headers == *"(Windows GUI)"* ]] || fail "pyroskip.exe would open a console window"

# The resources, as windres reads them back out of each program.
IFS=. read -r major minor patch <<<"$version"
for program in pyroskip pyroskip-sim; do
    resources=$(x86_64-w64-mingw32-windres -J coff -O rc -i "$app/$program.exe") ||
        fail "$program.exe: windres cannot read its resources"
    for phrase in "1 14 /* RT_GROUP_ICON */" "1 24 /* RT_MANIFEST */" \
        "FILEVERSION $major, $minor, $patch, 0" "PRODUCTVERSION $major, $minor, $patch, 0" \
        "VALUE \"ProductVersion\", \"$version\"" "VALUE \"OriginalFilename\", \"$program.exe\""; do
        [[ $resources == *"$phrase"* ]] || fail "$program.exe: its resources lack '$phrase'"
    done
    # Explorer shows the small sizes and the large one.
    icons=$(grep -c '^[0-9]* 3 /\* RT_ICON \*/$' <<<"$resources" || true)
    [[ $icons -ge 4 ]] || fail "$program.exe: $icons icon images, not 4 or more"
done
# The manifest is kept as its text; Windows refuses to start a program whose
# manifest is not well-formed XML.
manifest=$(python3 - "$app/pyroskip.exe" <<'PY'
import re, sys
import xml.dom.minidom
data = open(sys.argv[1], 'rb').read()
found = re.search(rb'<\?xml[^>]*\?>\s*<assembly.*?</assembly>', data, re.S)
if found:
    xml.dom.minidom.parseString(found.group(0))
    print(found.group(0).decode())
PY
) || fail "pyroskip.exe: its manifest is not well-formed XML"
[[ $manifest == *'<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>'* &&
   $manifest == *'>PerMonitorV2'* && $manifest == *'<activeCodePage'*'>UTF-8</activeCodePage>'* ]] ||
    fail "pyroskip.exe: no DPI awareness or UTF-8 code page in its manifest: $manifest"
echo "$(basename "$zip"): $size bytes, every file and licence there, imports only bundled and system DLLs;" \
    "icon, version $version and DPI-aware manifest in the programs"
