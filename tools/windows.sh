#!/usr/bin/env bash
# Builds the Windows release on this Linux machine from Debian's packages
# alone: build-windows/pyroskip-VERSION-windows-x64.zip, the game, the runner,
# their DLLs, the sounds, the font, README.txt and licenses/. The first run
# builds the libraries (a few minutes, tools/windows-deps.sh); later runs
# take them from the cache. Prints the zip's path on stdout. With --tests
# it also builds the unit tests for Windows (CTest runs them under wine).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tests=OFF
if [[ ${1:-} == --tests ]]; then
    tests=ON
fi

PYROSKIP_MINGW_PREFIX=$(bash "$root/tools/windows-deps.sh" | tail -n1)
export PYROSKIP_MINGW_PREFIX
cd "$root"
# The build's own output goes to stderr: stdout is the zip's path alone.
cmake --preset windows -DPYROSKIP_TESTS=$tests >&2
cmake --build --preset windows >&2
build=$root/build-windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/pyroskip-$version-windows-x64.zip
rm -f "$zip"
(cd "$build" && cpack -G ZIP >/dev/null)
[[ -f $zip ]] || { echo "windows.sh: CPack made no $zip" >&2; exit 1; }
echo "$zip"
