#!/usr/bin/env bash
# Builds the browser version into build-web/site/ and serves it on
# http://127.0.0.1:8000/ (another port as the first argument).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8000}
bash "$root/tools/install-deps.sh" --web
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DPYROSKIP_TESTS=OFF -DPYROSKIP_BENCH=OFF >/dev/null
bash "$root/tools/build-web.sh" "$root/build"
exec node "$root/tools/web_serve.mjs" "$root/build-web/site" "$port"
