#!/usr/bin/env bash
# Sets up, builds and plays the bundled demo scenario.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
if [ ! -x build/default/app/trailhunt ]; then
  echo "The trailhunt program is not built yet; the libraries and tests are." >&2
  exit 0
fi
exec build/default/app/trailhunt play "$@"
