#!/usr/bin/env bash
# Installs the Debian packages the game needs (with --web, what the browser
# build needs too; with --test, what the tests need, the browser build's
# included; with --arm64, the cross compiler, the arm64 libraries and
# qemu-user for tools/arm64.sh; with --board, what pyroskip-board needs), asking apt-get only for what is missing.
set -euo pipefail

packages=(g++ cmake make pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
          libfontconfig-dev libpng-dev fonts-vlgothic)
if [[ "${1:-}" == "--web" || "${1:-}" == "--test" ]]; then
    # clang for WebAssembly with the WASI C and C++ libraries; Node runs the
    # server and the runner built for WebAssembly, and lists for the page the
    # sounds its title waits for.
    packages+=(clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
               libclang-rt-14-dev-wasm32)
    if ! command -v node >/dev/null; then
        packages+=(nodejs)
    fi
fi
# The board server (and the runner's --submit): HTTP, SQLite, PostgreSQL's
# client, SHA-256.
if [[ "${1:-}" == "--board" || "${1:-}" == "--test" ]]; then
    packages+=(libcpp-httplib-dev libsqlite3-dev libpqxx-dev libssl-dev)
fi
if [[ "${1:-}" == "--test" ]]; then
    packages+=(googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils
               imagemagick desktop-file-utils shared-mime-info libglib2.0-bin lame valgrind
               clang libclang-rt-14-dev clang-format openbox x11-xkb-utils chromium postgresql)
    if ! command -v npm >/dev/null; then
        packages+=(npm)
    fi
fi

arm64=false
if [[ "${1:-}" == "--arm64" ]]; then
    arm64=true
    # The game's libraries for arm64 beside the build machine's own; JACK is
    # named because apt-get cannot choose between its two -dev packages.
    packages=(crossbuild-essential-arm64 qemu-user-static pkg-config)
    for p in libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev libpng-dev libjack-dev; do
        packages+=("$p:arm64")
    done
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
if $arm64 && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${sudo[@]}" dpkg --add-architecture arm64
fi
# Waits for another apt-get run rather than failing on its lock.
lock=(-o DPkg::Lock::Timeout=900)
"${sudo[@]}" apt-get "${lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}"
