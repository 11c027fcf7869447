#!/usr/bin/env bash
# Sets up, builds and runs every test of a preset (default: "default"):
# the unit test programs, then the scenarios under tests/scenarios/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/presets.sh
usage() {
  echo "usage: scripts/test.sh [PRESET]   (PRESET: $(presets testPresets | paste -sd' '))" >&2
}
case "${1:-}" in -h | --help) usage; exit 0 ;; esac
if [ $# -gt 1 ]; then usage; exit 2; fi
preset="${1:-default}"
if ! is_preset testPresets "$preset"; then
  echo "test: there is no test preset \"$preset\"" >&2
  usage
  exit 2
fi
scripts/build.sh "$preset"
ctest --preset "$preset"
scripts/scenarios.sh "build/$preset"
