#!/usr/bin/env bash
# The release zip holds what a player needs and what the licences ask for,
# stays within 8 MB, and its programs and DLLs import nothing but each other
# and Windows' own DLLs.
# Usage: zip_contents.sh ZIP APP-DIR
set -euo pipefail
zip=$1
app=$2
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
echo "$(basename "$zip"): $size bytes, every file and licence there, imports only bundled and system DLLs"
