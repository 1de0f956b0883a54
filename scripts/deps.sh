#!/usr/bin/env bash
# Installs the Debian packages Tavo needs to build, test and run, and any further ones named as
# arguments (a developer tool's own needs); does nothing when they are there.
set -euo pipefail
pkgs=("$@" build-essential cmake clang pkg-config
      qt6-base-dev qt6-base-dev-tools libqt6test6 libgl-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev
      libcanberra-dev fonts-dejavu-core xvfb xauth
      poppler-utils)  # pdftotext: the print tests read back what they printed
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
