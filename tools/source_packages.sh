# What the scripts that build libraries from Debian's own source packages
# share: the cache folder, fetching and unpacking the sources of the bookworm
# release, building one of them with CMake into a prefix, and the licence
# notices of what was built. Sourced.

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
apt_get() {
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 "$@"
}

# Outside the clone, so that a fresh clone builds the libraries only once.
cache_dir() {
    local dir=/var/cache/pyroskip
    if ! mkdir -p "$dir" 2>/dev/null || [[ ! -w $dir ]]; then
        dir=${XDG_CACHE_HOME:-$HOME/.cache}/pyroskip
        mkdir -p "$dir"
    fi
    echo "$dir"
}

# Debian's sources of the bookworm release itself; the security suite's
# newer sources are not always there to fetch.
ensure_source_list() {
    local src_list=/etc/apt/sources.list.d/pyroskip-src.sources mirror
    [[ -f $src_list ]] && return 0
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
}

fetch_sources() {  # WORK SOURCE-PACKAGE...
    local work=$1 dsc
    shift
    ensure_source_list
    echo "Fetching Debian's sources into $work" >&2
    (cd "$work" && apt-get source --download-only "${@/%//bookworm}") >"$work/fetch.log" 2>&1 ||
        { cat "$work/fetch.log" >&2; return 1; }
    for dsc in "$work"/*.dsc; do
        (cd "$work" && dpkg-source --no-check -x "$dsc" >/dev/null)
    done
}

build_source() {  # WORK PREFIX SOURCE-PACKAGE CMAKE-ARGS...
    local work=$1 prefix=$2 name=$3 dir jobs
    shift 3
    jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
    dir=$(cd "$work" && echo "$name"-[0-9]*)
    echo "Building $dir" >&2
    cmake -S "$work/$dir" -B "$work/build-$dir" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$work/$dir.log" 2>&1 ||
        { tail -n 40 "$work/$dir.log" >&2; return 1; }
    cmake --build "$work/build-$dir" -j "$jobs" >>"$work/$dir.log" 2>&1 &&
        cmake --install "$work/build-$dir" >>"$work/$dir.log" 2>&1 ||
        { tail -n 40 "$work/$dir.log" >&2; return 1; }
}

# The notices a release must carry, from the very sources that were built.
copy_notices() {  # WORK DEST
    local work=$1 notices=$2 dsc
    mkdir -p "$notices"
    cp "$work"/libsdl2-[0-9]*/LICENSE.txt "$notices/SDL2.txt"
    cp "$work"/libsdl2-ttf-*/LICENSE.txt "$notices/SDL2_ttf.txt"
    cp "$work"/libsdl2-mixer-*/LICENSE.txt "$notices/SDL2_mixer.txt"
    sed -n '/^This software is available as a choice/,/^\*\//p' \
        "$work"/libsdl2-mixer-*/src/codecs/dr_libs/dr_mp3.h >"$notices/dr_mp3.txt"
    cp "$work"/freetype-*/docs/FTL.TXT "$notices/FreeType.txt"
    cp "$work"/libpng1.6-*/LICENSE "$notices/libpng.txt"
    for dsc in "$work"/*.dsc; do
        sed -n 's/^\(Source\|Version\): //p' "$dsc" | paste -sd' ' >>"$notices/debian-sources.txt"
    done
    [[ -s $notices/dr_mp3.txt ]] || { echo "dr_mp3's notice not found" >&2; return 1; }
}
