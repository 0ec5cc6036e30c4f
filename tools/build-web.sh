#!/usr/bin/env bash
# Builds the browser version into build-web/: the site in build-web/site/ and
# the runner build-web/pyroskip-sim. The glyphs are baked and the icons drawn
# by the native build given (default build/, which must be configured already).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=${1:-$root/build}
cmake --build "$native" --target pyroskip-glyph-bake icons -j "$(nproc)"
cmake -S "$root" -B "$root/build-web" -DCMAKE_TOOLCHAIN_FILE="$root/tools/wasm32-wasi.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DPYROSKIP_GLYPH_BAKER="$native/tools/pyroskip-glyph-bake" \
    -DPYROSKIP_ICONS="$native/icons" >/dev/null
cmake --build "$root/build-web" -j "$(nproc)"
