#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest: first in the ordinary
# build, then again with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh" --test
bash "$root/tools/check-format.sh"
cd "$root"
# The Windows release, cross-built here (its libraries are cached after the
# first run) and tested under wine in the ordinary pass.
windows_zip=$(bash "$root/tools/windows.sh" --tests)
# The arm64 package and programs, cross-built here and tested under qemu-user
# in the ordinary pass.
bash "$root/tools/arm64.sh" >/dev/null
# The tarball for any Linux distribution, unpacked and played in the ordinary
# pass.
portable_tarball=$(bash "$root/tools/linux-portable.sh")
# The presets of CMakePresets.json: ci first, then asan.
cmake --preset ci -DPYROSKIP_WINDOWS_ZIP="$windows_zip" \
    -DPYROSKIP_WINDOWS_TESTS="$root/build-windows/pyroskip-tests.exe" \
    -DPYROSKIP_ARM64_BUILD="$root/build-arm64" \
    -DPYROSKIP_PORTABLE_TARBALL="$portable_tarball" >/dev/null
cmake --build --preset ci -j "$(nproc)"
# The browser build, its glyphs baked by the ci build, and what drives
# Chromium (from the lockfile), for the web tests of the ci pass.
bash tools/build-web.sh "$root/build-test"
npm ci --prefix tests/web --no-audit --no-fund >/dev/null
ctest --preset ci -j "$(nproc)"

# The sanitizer pass, leaving out package_deb, which packs the same files
# again, and the browser build's tests, which run WebAssembly and Chromium
# rather than the sanitized code (the asan preset names no browser build).
# Leaks are suppressed in third-party libraries only (tests/lsan.supp); the
# preset sets the sanitizers' options.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$(nproc)"
