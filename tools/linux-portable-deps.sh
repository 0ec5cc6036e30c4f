#!/usr/bin/env bash
# Builds the libraries the portable Linux tarball carries from Debian's own
# source packages: SDL2 (its video and audio drivers opened at run time, so
# it needs no X11, Wayland or PulseAudio library to start), SDL2_ttf on a
# FreeType of its own, SDL2_mixer with WAVE and its built-in MP3 decoder,
# and libpng. Each finds the others beside itself ($ORIGIN). Cached outside
# the clone, keyed by this script; prints the prefix as its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=source_packages.sh
source "$root/tools/source_packages.sh"

key=$(cat "$0" "$root/tools/source_packages.sh" | sha256sum | cut -c1-16)
prefix=$(cache_dir)/linux-x86_64-$key
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi
stage=$prefix.partial
work=$(mktemp -d "${TMPDIR:-/tmp}/pyroskip-portable.XXXXXX")
trap 'rm -rf "$work" "$stage"' EXIT
rm -rf "$stage"
fetch_sources "$work" libsdl2 freetype libsdl2-ttf libsdl2-mixer libpng1.6

common=(-DCMAKE_INSTALL_RPATH='$ORIGIN' -DCMAKE_INSTALL_LIBDIR=lib)
build_source "$work" "$stage" libsdl2 "${common[@]}" -DSDL_SHARED=ON -DSDL_STATIC=OFF \
    -DSDL_TEST=OFF -DSDL_RPATH=OFF
# Plain TrueType is all the game's font needs; FreeType's symbols stay inside
# SDL2_ttf, apart from the system's FreeType that fontconfig brings.
build_source "$work" "$stage" freetype -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DCMAKE_INSTALL_LIBDIR=lib -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_source "$work" "$stage" libsdl2-ttf "${common[@]}" -DBUILD_SHARED_LIBS=ON \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DCMAKE_SHARED_LINKER_FLAGS=-Wl,--exclude-libs,ALL
build_source "$work" "$stage" libsdl2-mixer "${common[@]}" -DBUILD_SHARED_LIBS=ON \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
build_source "$work" "$stage" libpng1.6 "${common[@]}" -DPNG_SHARED=ON -DPNG_STATIC=OFF \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_FRAMEWORK=OFF

copy_notices "$work" "$stage/share/pyroskip-notices"
touch "$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
echo "$prefix"
