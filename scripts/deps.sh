#!/usr/bin/env bash
# Installs the Debian packages the build needs (Debian 12). As root it runs apt-get; otherwise
# it prints the exact command to run and stops.
# Usage: scripts/deps.sh [build|test|web|package|server]
set -euo pipefail
kind="${1:-build}"
packages=(g++ cmake ninja-build pkg-config libsdl2-dev nlohmann-json3-dev libsqlite3-dev libopenal-dev
          libstb-dev fonts-dejavu-core libcurl4-openssl-dev gettext fonttools fonts-noto-cjk)
if [ "$kind" = web ]; then
  # The browser build and its test: Emscripten, a browser and node with npm (node comes with
  # npm from some sources: only a node without it needs Debian's npm).
  packages=(emscripten cmake ninja-build nlohmann-json3-dev libstb-dev fonts-dejavu-core fonttools python3 chromium nodejs
            gettext fonts-noto-cjk)
  command -v npm > /dev/null 2>&1 || packages+=(npm)
fi
# The Debian package and its checks (scripts/package.sh), which the test run includes.
package_tools=(git debhelper dpkg-dev lintian desktop-file-utils appstream xvfb xdotool x11-utils)
if [ "$kind" = package ]; then
  packages+=("${package_tools[@]}")
fi
# The score service (apps/quarn-server), its PostgreSQL and its load test; the test run builds
# and tests it too.
server_packages=(libboost1.81-dev libpqxx-dev libssl-dev postgresql-15 python3)
if [ "$kind" = server ]; then
  packages+=("${server_packages[@]}" wrk)
fi
if [ "$kind" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3 clang-format gettext "${package_tools[@]}"
             "${server_packages[@]}")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
