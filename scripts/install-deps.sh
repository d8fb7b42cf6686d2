#!/usr/bin/env bash
# Installs every Debian package that building, running, testing and packaging
# Vorlane need, with both Qt versions it builds against (Qt 5.15 and Qt 6):
# the Debian package's dependencies come from dpkg-shlibdeps (dpkg-dev), and
# its test checks it with lintian, appstreamcli (appstream) and man (man-db,
# groff-base).
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build lld
  qtbase5-dev qtbase5-dev-tools libqt5opengl5-dev qtmultimedia5-dev
  libqt5multimedia5-plugins qttranslations5-l10n
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-multimedia-dev qt6-qpa-plugins
  qt6-translations-l10n
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0
  xvfb xauth x11-utils xdotool imagemagick desktop-file-utils
  clang libclang-rt-14-dev llvm
  libtinyobjloader-dev libmeshoptimizer-dev
  python3
  dpkg-dev lintian appstream man-db groff-base
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "install-deps: nothing to install"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
