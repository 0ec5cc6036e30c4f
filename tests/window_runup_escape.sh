#!/usr/bin/env bash
# A replay whose kept game comes after nearly an hour of busy run-up (57
# level-5 AUTO games, skipped unseen, which takes the processor seconds):
# Escape pressed while the run-up is skipped ends the window at once, not
# after the skip and the kept game's minute.
# usage: window_runup_escape.sh PYROSKIP REPLAY
set -euo pipefail

game=$1
replay=$(realpath "$2")
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
require_tools Xvfb xdotool

start_xvfb
start_game runup --replay "$replay"
xdotool key Escape
# The skip checks its messages every few milliseconds of play.
wait_exit "Escape during the run-up" 0 2
grep -q 'played:' "$work/runup.out" && fail "the replay played to its end: $(cat "$work/runup.out")"
echo "Escape during the run-up ended the window"
