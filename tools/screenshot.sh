#!/usr/bin/env bash
# Remakes the README's screenshot with the headless runner: a level-4 game
# with the corridor shown and AUTO on, 25 seconds in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target pyroskip-sim -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frame=1560
cat >"$work/script.txt" <<'SCRIPT'
right
.
right
.
right       # level 4
up          # show the corridor
auto+confirm
.*1600
SCRIPT
(cd "$root" && "$build/pyroskip-sim" --seed 2026 --input "$work/script.txt" --frames $((frame + 1)) \
    --png "$work" --every "$frame")
cp "$work/frame-$(printf %06d "$frame").png" "$root/screenshot.png"
echo "wrote screenshot.png"
