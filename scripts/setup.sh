#!/usr/bin/env bash
# Installs every Debian 12 package the build, the game and the tests need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail
PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libfontconfig-dev fonts-noto-cjk
  nettle-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libdbus-1-dev dbus-daemon
  xvfb xauth xdotool openbox desktop-file-utils appstream dpkg lintian sox clang libclang-rt-dev clang-format clang-tidy python3 valgrind gnuplot-nox
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
