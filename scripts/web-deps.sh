#!/usr/bin/env bash
# Builds the web build's libraries (SDL2, freetype, SDL2_ttf, SDL2_image, SDL2_mixer) from Debian's
# source packages with emscripten, once, into a cache folder outside the checkout that is keyed by
# the emscripten version and the source package versions. Prints the folder that holds them
# (include/, lib/, lib/cmake/) as its last line. Later runs with the same versions only print it.
#
#   PURR_WEB_DEPS_CACHE   where the cache lives (default ~/.cache/purrimeter/web-deps)
set -euo pipefail
cd "$(dirname "$0")/.."
log() { echo "web-deps: $(date +%T) $*" >&2; }

export NODE_PATH=/usr/share/nodejs
cache_root=${PURR_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/purrimeter/web-deps}
mkdir -p "$cache_root"

SOURCES=(libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer)

# apt-get source needs the deb-src lines of the system's own Debian sources.
ensure_deb_src() {
  if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then return 0; fi
  local list=/etc/apt/sources.list.d/purrimeter-deb-src.sources
  if [ "$(id -u)" -ne 0 ]; then
    log "Debian source packages are not reachable: add deb-src lines (as root this script does it)"
    exit 1
  fi
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$list"
  else
    cat > "$list" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  log "added $list; updating the package lists"
  apt-get update -qq
}

ensure_deb_src

# The key: how the libraries are built (RECIPE: raise it whenever the build options below change, so
# that a cache built the old way is built again), emscripten's version and each source package's
# version, as apt would fetch them.
RECIPE=2  # 2: SDL_mixer decodes Ogg Vorbis (its built-in stb_vorbis)
em_version=$(emcc --version 2>/dev/null | head -1 | sed -n 's/.*) \([0-9.]*\).*/\1/p')
[ -n "$em_version" ] || em_version=$(dpkg-query -W -f='${Version}' emscripten)
key="recipe$RECIPE-em$em_version"
for s in "${SOURCES[@]}"; do
  dsc=$(apt-get source --print-uris "$s" 2>/dev/null | grep -o "'[^']*\.dsc'" | tr -d "'" | xargs -r basename)
  [ -n "$dsc" ] || { log "no source package $s"; exit 1; }
  key="$key-${dsc%.dsc}"
done
key=$(printf '%s' "$key" | sha256sum | cut -c1-16)
prefix="$cache_root/$key"

# A finished cache is marked last, so it is used without waiting for a build of another key.
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
exec 9>"$cache_root/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# SDL's configure step makes some 300 feature checks, each an emscripten compile and link, one after
# another; emscripten's own sanity check of its tools on every call is a fifth of each. It runs once here.
emcc --check >/dev/null 2>&1 || { log "emcc --check failed: the emscripten install is broken"; exit 1; }
export EMCC_SKIP_SANITY_CHECK=1

work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
jobs=$(nproc)

fetch() {  # fetch SOURCE -> prints the unpacked folder
  (cd "$work" && apt-get source -qq "$1" >/dev/null 2>&1) || { log "apt-get source $1 failed"; exit 1; }
}
for s in "${SOURCES[@]}"; do fetch "$s"; done
dir_of() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

build() {  # build NAME SOURCEDIR [cmake options...]
  local name=$1 src=$2; shift 2
  log "building $name"
  emcmake cmake -S "$src" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "$@" >"$work/$name.configure.log" 2>&1 || { log "configure $name failed: $work/$name.configure.log"; exit 1; }
  cmake --build "$work/build-$name" -j"$jobs" >"$work/$name.build.log" 2>&1 ||
    { log "build $name failed: $work/$name.build.log"; exit 1; }
  cmake --install "$work/build-$name" >"$work/$name.install.log" 2>&1 ||
    { log "install $name failed: $work/$name.install.log"; exit 1; }
}

build SDL2 "$(dir_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build freetype "$(dir_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build SDL2_ttf "$(dir_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
build SDL2_image "$(dir_of libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF
build SDL2_mixer "$(dir_of libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
