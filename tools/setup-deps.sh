#!/usr/bin/env bash
# Installs, only when missing, the Debian packages the project builds and tests with.
set -euo pipefail
PACKAGES=(cmake ninja-build g++ clang pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          rapidjson-dev libpugixml-dev libcurl4-openssl-dev libminizip-dev zlib1g-dev
          libjpeg-dev libcpp-httplib-dev ca-certificates ccache unzip)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-deps: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
