#!/usr/bin/env bash
# Builds the libraries the Windows release needs from Debian's own source
# packages with the MinGW-w64 cross compiler: SDL2, SDL2_ttf on a static
# FreeType, SDL2_mixer with WAVE and its built-in MP3 decoder, and a static
# libpng for the runner. The result is cached outside the clone, keyed by this
# script and the toolchain file, so later runs take seconds. Prints the
# prefix the libraries were installed into as its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$root/tools/windows/toolchain.cmake

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
apt_get() {
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 "$@"
}

packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
          libz-mingw-w64-dev wine wine64 dpkg-dev cmake make zip unzip xz-utils
          fonts-vlgothic)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Installing: ${missing[*]}" >&2
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

key=$(cat "$0" "$toolchain" | sha256sum | cut -c1-16)
cache_root=/var/cache/pyroskip
if ! mkdir -p "$cache_root" 2>/dev/null || [[ ! -w $cache_root ]]; then
    cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/pyroskip
    mkdir -p "$cache_root"
fi
prefix=$cache_root/mingw-$key
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

# Debian's sources of the bookworm release itself; the security suite's
# newer sources are not always there to fetch.
src_list=/etc/apt/sources.list.d/pyroskip-src.sources
if [[ ! -f $src_list ]]; then
    mirror=$(grep -hoE '^URIs: *[^ ]+/debian/?$' /etc/apt/sources.list.d/*.sources 2>/dev/null |
             head -n1 | sed -E 's/^URIs: *//')
    if [[ -z $mirror ]]; then
        mirror=$(grep -hoE '^deb +(\[[^]]*\] +)?[^ ]+/debian/? +bookworm' /etc/apt/sources.list 2>/dev/null |
                 head -n1 | awk '{print $(NF-1)}')
    fi
    mirror=${mirror:-http://deb.debian.org/debian}
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$mirror" | "${sudo[@]}" tee "$src_list" >/dev/null
    apt_get update -qq
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pyroskip-mingw.XXXXXX")
trap 'rm -rf "$work" "$prefix.partial"' EXIT
rm -rf "$prefix.partial"
stage=$prefix.partial
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

cd "$work"
echo "Fetching Debian's sources into $work" >&2
apt-get source --download-only libsdl2/bookworm freetype/bookworm libsdl2-ttf/bookworm \
    libsdl2-mixer/bookworm libpng1.6/bookworm >"$work/fetch.log" 2>&1 ||
    { cat "$work/fetch.log" >&2; exit 1; }
for dsc in *.dsc; do
    dpkg-source --no-check -x "$dsc" >/dev/null
done

build() {  # build SOURCE-PACKAGE CMAKE-ARGS...
    local name=$1 dir
    shift
    dir=$(cd "$work" && echo "$name"-[0-9]*)
    echo "Building $dir" >&2
    cmake -S "$work/$dir" -B "$work/build-$dir" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPYROSKIP_MINGW_PREFIX="$stage" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
        -DCMAKE_PREFIX_PATH="$stage" "$@" >"$work/$dir.log" 2>&1 ||
        { tail -n 40 "$work/$dir.log" >&2; return 1; }
    cmake --build "$work/build-$dir" -j "$jobs" >>"$work/$dir.log" 2>&1 &&
        cmake --install "$work/build-$dir" >>"$work/$dir.log" 2>&1 ||
        { tail -n 40 "$work/$dir.log" >&2; return 1; }
}

build libsdl2 -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
# Plain TrueType is all the game's font needs.
build freetype -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build libsdl2-ttf -DBUILD_SHARED_LIBS=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
build libsdl2-mixer -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include

# The notices the zip must carry, from the very sources that were built.
notices=$stage/share/pyroskip-notices
mkdir -p "$notices"
cp libsdl2-[0-9]*/LICENSE.txt "$notices/SDL2.txt"
cp libsdl2-ttf-*/LICENSE.txt "$notices/SDL2_ttf.txt"
cp libsdl2-mixer-*/LICENSE.txt "$notices/SDL2_mixer.txt"
sed -n '/^This software is available as a choice/,/^\*\//p' \
    libsdl2-mixer-*/src/codecs/dr_libs/dr_mp3.h >"$notices/dr_mp3.txt"
cp freetype-*/docs/FTL.TXT "$notices/FreeType.txt"
cp libpng1.6-*/LICENSE "$notices/libpng.txt"
for dsc in *.dsc; do
    sed -n 's/^\(Source\|Version\): //p' "$dsc" | paste -sd' ' >>"$notices/debian-sources.txt"
done
[[ -s $notices/dr_mp3.txt ]] || { echo "windows-deps: dr_mp3 notice not found" >&2; exit 1; }

touch "$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
echo "$prefix"
