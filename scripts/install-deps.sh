#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Installs only what is missing; runs apt-get update once, and only when it must install.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  # source checks: the format, and the includes (a Python script over the files git lists)
  clang-format python3 git
  # libraries the engine links to
  libsdl2-dev libgl-dev libgl1-mesa-dri libglew-dev
  libopenal-dev libogg-dev libvorbis-dev libtheora-dev
  zlib1g-dev libtinyxml-dev libstb-dev libpgf-dev libfreetype-dev
  libcurl4-openssl-dev uuid-dev
  # the art tool renders the image recipes (SVG) at build time
  librsvg2-dev libcairo2-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # peers that two benchmarks measure the software renderer and the colour conversion against
  libpixman-1-dev libyuv-dev
  # whole-program tests under a virtual X server; Xlib for the tests that draw into windows
  xvfb xauth x11-utils x11-apps x11-xkb-utils xdotool libx11-dev
  # fonts the game uses
  fonts-dejavu-core
  # programs the game starts to open web pages and folders and to write mail
  xdg-utils
)

# One query for the whole list: a query per package made `make build` take seconds with nothing to do. The query
# fails when one of the names is unknown to dpkg; the installed ones are still listed.
declare -A installed=()
while read -r name want ok state; do
  if [ "$want $ok $state" = "install ok installed" ]; then
    installed[$name]=1
  fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for p in "${packages[@]}"; do
  if [ -z "${installed[$p]:-}" ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
