#!/usr/bin/env bash
# Builds the libraries the Windows release needs from Debian's own source
# packages with the MinGW-w64 cross compiler: SDL2, SDL2_ttf on a static
# FreeType, SDL2_mixer with WAVE and its built-in MP3 decoder, and a static
# libpng for the runner. The result is cached outside the clone, keyed by what
# decides the libraries (see the key below), so later runs take seconds.
# Prints the prefix the libraries were installed into as its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$root/tools/windows/toolchain.cmake
# shellcheck source=source_packages.sh
source "$root/tools/source_packages.sh"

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

# Fetches the sources into WORK and builds the libraries into STAGE with the
# cross compiler, with the notices the zip must carry.
build_libraries() {  # WORK STAGE
    local work=$1 stage=$2
    local mingw=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPYROSKIP_MINGW_PREFIX="$stage")
    fetch_sources "$work" libsdl2 freetype libsdl2-ttf libsdl2-mixer libpng1.6
    build_source "$work" "$stage" libsdl2 "${mingw[@]}" -DSDL_SHARED=ON -DSDL_STATIC=OFF \
        -DSDL_TEST=OFF
    # Plain TrueType is all the game's font needs.
    build_source "$work" "$stage" freetype "${mingw[@]}" -DBUILD_SHARED_LIBS=OFF \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON
    build_source "$work" "$stage" libsdl2-ttf "${mingw[@]}" -DBUILD_SHARED_LIBS=ON \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
    build_source "$work" "$stage" libsdl2-mixer "${mingw[@]}" -DBUILD_SHARED_LIBS=ON \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
        -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
    build_source "$work" "$stage" libpng1.6 "${mingw[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
        -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
        -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
    copy_notices "$work" "$stage/share/pyroskip-notices"
}

# The key: the packages above (the cross compiler among them), the recipe as
# bash reads it (comments and layout aside) with the functions of
# source_packages.sh that fetch and build, and the toolchain file. Tidying
# either script keeps the cache; changing a build changes the key.
key=$({
    declare -p packages
    declare -f build_libraries fetch_sources build_source copy_notices
    cat "$toolchain"
} | sha256sum | cut -c1-16)
prefix=$(cache_dir)/mingw-$key
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi
stage=$prefix.partial
work=$(mktemp -d "${TMPDIR:-/tmp}/pyroskip-mingw.XXXXXX")
trap 'rm -rf "$work" "$stage"' EXIT
rm -rf "$stage"
build_libraries "$work" "$stage"
touch "$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
echo "$prefix"
