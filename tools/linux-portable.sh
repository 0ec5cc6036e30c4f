#!/usr/bin/env bash
# Builds build-portable/pyroskip-VERSION-linux-x86_64.tar.gz: the game and
# the runner with the SDL2 family, FreeType and libpng beside them (found
# through $ORIGIN), their C++ runtime linked in, the sounds, the font face
# for systems without a Japanese one, a launcher installer, README.txt and
# licenses/. It runs on any x86-64 Linux with the glibc of Debian 12 or
# newer, fontconfig and zlib. Prints the tarball's path on stdout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh" >&2
prefix=$(bash "$root/tools/linux-portable-deps.sh" | tail -n1)
build=$root/build-portable
# The build's own output goes to stderr: stdout is the tarball's path alone.
# --define-prefix: the libraries' .pc files name the folder they were built
# in, which the cache has since renamed. No board: the tarball carries the
# game and the runner only, and --submit needs libraries it does not ship.
PKG_CONFIG_PATH=$prefix/lib/pkgconfig cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DPKG_CONFIG_ARGN=--define-prefix \
    -DPYROSKIP_TESTS=OFF -DPYROSKIP_BENCH=OFF -DPYROSKIP_BOARD=OFF \
    -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON \
    -DCMAKE_INSTALL_RPATH='$ORIGIN/../lib' \
    -DCMAKE_EXE_LINKER_FLAGS='-static-libstdc++ -static-libgcc' >&2
cmake --build "$build" -j "$(nproc)" --target pyroskip pyroskip-sim icons >&2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=pyroskip-$version-linux-x86_64
stage=$build/$name
rm -rf "$stage"
mkdir -p "$stage"/{bin,lib,share/pyroskip/fonts,licenses}

# The programs and the libraries they load from beside them; every other
# library they need is one that every distribution has.
cp "$build/pyroskip" "$build/pyroskip-sim" "$stage/bin/"
for lib in libSDL2-2.0.so.0 libSDL2_ttf-2.0.so.0 libSDL2_mixer-2.0.so.0 libpng16.so.16; do
    cp -L "$prefix/lib/$lib" "$stage/lib/"
done
strip --strip-unneeded "$stage"/bin/* "$stage"/lib/*
ln -s bin/pyroskip "$stage/pyroskip"
ln -s bin/pyroskip-sim "$stage/pyroskip-sim"

cp -r "$root/BGMandSE" "$stage/share/pyroskip/"
cp /usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf "$stage/share/pyroskip/fonts/"
cp "$build/icons/pyroskip-256.png" "$stage/pyroskip.png"
cp "$root"/tools/portable/{install.sh,uninstall.sh,pyroskip.desktop} "$stage/"
cp "$root/tools/pyroskip-mime.xml" "$stage/pyroskip-mime.xml"
cmake -DREADME_MD="$root/README.md" -DTEMPLATE="$root/tools/portable/README.txt.in" \
    -DOUTPUT="$stage/README.txt" -DLINE_ENDINGS=unix -P "$root/tools/windows/readme_txt.cmake"
# The glibc the programs ask for, at most.
glibc=$(objdump -T "$stage"/bin/* "$stage"/lib/* | grep -o 'GLIBC_[0-9.]*' | sort -V | tail -n1)
sed -i "s/@GLIBC@/${glibc#GLIBC_}/" "$stage/README.txt"

cp "$prefix"/share/pyroskip-notices/* "$stage/licenses/"
cp /usr/share/doc/fonts-vlgothic/copyright "$stage/licenses/VL-Gothic.txt"
cp "$root/tools/copyright" "$stage/licenses/Pyroskip.txt"

tarball=$build/$name.tar.gz
tar -C "$build" --owner=0 --group=0 --sort=name -czf "$tarball.partial" "$name"
mv "$tarball.partial" "$tarball"
echo "$tarball"
