#!/usr/bin/env bash
# Cross-builds the game for 64-bit ARM Linux (Raspberry Pi and other boards)
# on Debian 12 from Debian's own packages: build-arm64/pyroskip_VERSION_arm64.deb,
# the same package as on x86-64, and build-arm64/pyroskip-sim (and pyroskip),
# which run the arm64 programs under qemu-user with the native programs'
# options. Prints the package's path on stdout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh" --arm64 >&2
cd "$root"
# The build's own output goes to stderr: stdout is the package's path alone.
cmake --preset arm64 >&2
cmake --build --preset arm64 >&2
build=$root/build-arm64
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/pyroskip_${version}_arm64.deb
rm -f "$deb"
(cd "$build" && cpack -G DEB >/dev/null)
[[ -f $deb ]] || { echo "arm64.sh: CPack made no $deb" >&2; exit 1; }
qemu=$(command -v qemu-aarch64-static)
# Launchers beside the arm64 programs: build-arm64/NAME runs NAME emulated,
# with the native program's options.
for program in pyroskip pyroskip-sim; do
    sed -e "s|@QEMU@|$qemu|g" -e "s|@PROGRAM@|$program|g" "$root/tools/arm64/launcher.sh" \
        >"$build/$program"
    chmod +x "$build/$program"
done
echo "$deb"
