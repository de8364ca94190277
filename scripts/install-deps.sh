#!/usr/bin/env bash
# Installs what building, running and testing Tavelin needs on Debian 12.
# Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake ninja-build g++ pkgconf ccache
  qt6-base-dev qt6-declarative-dev qt6-websockets-dev qt6-httpserver-dev qt6-svg-dev
  qt6-multimedia-dev qt6-pdf-dev qcoro-qt6-dev libzxing-dev libqrencode-dev
  qt6-declarative-dev-tools
  qml6-module-qtqml qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qttest qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  qml6-module-qtmultimedia gstreamer1.0-plugins-base qml6-module-qtquick-pdf
  qt6-qpa-plugins xvfb xauth imagemagick fonts-lato fonts-noto-color-emoji
  fonts-open-sans fonts-roboto
  gnome-keyring dbus-daemon libsecret-tools
  openssl clang libclang-rt-14-dev lld
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Fonts that Debian does not package come from the npm registry.
if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.tavelin-lock; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.tavelin-lock
fi
