#!/usr/bin/env bash
# Sets up, builds and runs every test of a preset (default: "default"):
# the unit test programs, then the scenarios under tests/scenarios/.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/build.sh "$preset"
ctest --preset "$preset"
scripts/scenarios.sh "build/$preset"
