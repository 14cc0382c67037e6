#!/usr/bin/env bash
# Installs, from Debian 12's packages, whatever the build and the tests need and the
# machine lacks. Needs root (apt-get) only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev libgtk-3-dev zlib1g-dev libsodium-dev libacl1-dev libattr1-dev
  libcanberra-dev libcanberra-pulse
  pulseaudio pulseaudio-utils
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core
  # Brings up loopback in the network of its own each GUI shard runs in.
  iproute2
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "install-deps.sh: installing needs root; missing: ${missing[*]}" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
