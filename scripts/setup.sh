#!/usr/bin/env bash
# Installs the Debian packages the project needs. As root it installs what is
# missing; otherwise it prints the exact apt-get line and stops.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev nlohmann-json3-dev libsodium-dev libssl-dev
  libcurl4-openssl-dev libicu-dev libstb-dev fonts-dejavu-core
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang-format python3  # the checks of tools/ that CI runs
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
