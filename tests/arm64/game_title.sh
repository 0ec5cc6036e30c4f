#!/usr/bin/env bash
# The arm64 game under qemu-user on a virtual X display: its title screen
# equals the runner's frame 0 pixel for pixel, and Escape ends it with 0.
# Usage: game_title.sh BUILD-ARM64 PYROSKIP-SIM
set -euo pipefail
build=$(cd "$1" && pwd)
sim=$2
game=$build/pyroskip
# shellcheck source=../window_lib.sh
source "$(dirname "$0")/../window_lib.sh"
require_tools Xvfb xdotool import compare
cd "$(dirname "$0")/../.."  # the game reads BGMandSE/ from its working directory

"$sim" --frames 1 --png "$work/runner" >/dev/null || fail "the runner failed"
start_xvfb
start_game arm64
# Emulated, the game takes a while to show its first frame.
same=
for _ in $(seq 300); do
    import -window "$window" "$work/title.png" 2>/dev/null &&
        [[ $(compare -metric AE "$work/title.png" "$work/runner/frame-000000.png" null: 2>&1) == 0 ]] &&
        { same=1; break; }
    sleep 0.2
done
[[ -n $same ]] || fail "the title differs from the runner's frame 0 in" \
    "$(compare -metric AE "$work/title.png" "$work/runner/frame-000000.png" null: 2>&1) pixels"
# To the focused window: see window_closed_streams.sh. Whether it got there,
# the game's exit status tells, within 30 s: emulated, it ends slowly too.
xdotool key Escape || true
wait_exit arm64 0 30
echo "the arm64 game's title equals the runner's frame 0; Escape ended it with 0"
