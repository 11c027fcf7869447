#!/usr/bin/env bash
# Installs the packages, configures and builds a preset (default: "default").
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/presets.sh
usage() {
  echo "usage: scripts/build.sh [PRESET]   (PRESET: $(presets configurePresets | paste -sd' '))" >&2
}
case "${1:-}" in -h | --help) usage; exit 0 ;; esac
if [ $# -gt 1 ]; then usage; exit 2; fi
preset="${1:-default}"
if ! is_preset configurePresets "$preset"; then
  echo "build: there is no preset \"$preset\"" >&2
  usage
  exit 2
fi
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
