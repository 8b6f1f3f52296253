#!/usr/bin/env bash
# Prepares a fresh Debian 12 machine for building and testing: installs the
# Debian packages the build needs and builds SDL 3 from Debian's next release
# into a prefix under the user's cache folder, reused when it is already there.
#
# Prints nothing but progress; on success the last line is the SDL 3 prefix.
set -euo pipefail

cache="${XDG_CACHE_HOME:-$HOME/.cache}/kelvaro"
mkdir -p "$cache"

paquetes=(
  build-essential cmake ninja-build pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libpng-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  xvfb xauth xdotool x11-utils imagemagick
  xfonts-base pcf2bdf  # the demo font is made from the X11 6x10 font at build time
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxfixes-dev libxss-dev
  dpkg-dev xz-utils
)

falta=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || falta+=("$p")
done
if [ ${#falta[@]} -gt 0 ]; then
  echo "preparar: instalando ${falta[*]}" >&2
  como_root=()
  [ "$(id -u)" = 0 ] || como_root=(sudo)
  "${como_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
  "${como_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${falta[@]}" >&2
fi

# --- SDL 3 ---------------------------------------------------------------
# Reuse any finished build; a prefix only counts once its marker is written.
for hecho in "$cache"/sdl3-*/.completo; do
  if [ -f "$hecho" ]; then
    dirname "$hecho"
    exit 0
  fi
done

# A private apt configuration: its own sources list, lists and cache folders,
# so the system's apt sources are never touched. The archive address is the
# one this machine already uses for Debian.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
uri=""
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
fi
if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
  uri=$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)
fi
if [ -z "$uri" ]; then
  echo "preparar: no encuentro la dirección del archivo de Debian en las fuentes de apt" >&2
  exit 1
fi
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri trixie main" > "$apt_dir/sources.list"
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/no-existe"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
)
apt-get "${apt_opts[@]}" update -q >&2

fuente="$cache/fuente-sdl3"
rm -rf "$fuente"
mkdir -p "$fuente"
(cd "$fuente" && apt-get "${apt_opts[@]}" source -q --download-only libsdl3 >&2)
dsc=$(ls "$fuente"/libsdl3_*.dsc | head -n 1)
version=$(basename "$dsc" .dsc)
version=${version#libsdl3_}
(cd "$fuente" && dpkg-source -x --no-check "$(basename "$dsc")" src >&2)

prefijo="$cache/sdl3-$version"
rm -rf "$prefijo" "$fuente/build"
cmake -S "$fuente/src" -B "$fuente/build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefijo" \
  -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TESTS=OFF -DSDL_TEST_LIBRARY=OFF -DSDL_EXAMPLES=OFF \
  -DSDL_X11=ON -DSDL_WAYLAND=OFF -DSDL_KMSDRM=OFF -DSDL_VULKAN=OFF \
  -DSDL_OFFSCREEN=ON -DSDL_DUMMYVIDEO=ON \
  -DSDL_AUDIO=OFF -DSDL_CAMERA=OFF >&2
cmake --build "$fuente/build" >&2
cmake --install "$fuente/build" >&2
touch "$prefijo/.completo"
rm -rf "$fuente"
echo "$prefijo"
