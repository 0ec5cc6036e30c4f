#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest: first in the ordinary
# build, then again with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh" --test
bash "$root/tools/check-format.sh"
cd "$root"
# The presets of CMakePresets.json: ci first, then asan.
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci -j "$(nproc)"

# The sanitizer pass, leaving out only package_deb, which packs the same files
# again. Leaks are suppressed in third-party libraries only (tests/lsan.supp);
# the preset sets the sanitizers' options.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$(nproc)"
