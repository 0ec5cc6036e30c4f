#!/usr/bin/env bash
# Sets up, builds and plays: the one command a player needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DPYROSKIP_TESTS=OFF -DPYROSKIP_BENCH=OFF >/dev/null
cmake --build "$root/build" --target pyroskip -j "$(nproc)"
cd "$root"  # the game reads BGMandSE/ from its working directory
exec "$root/build/pyroskip" "$@"
