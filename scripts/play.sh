#!/usr/bin/env bash
# Sets up, builds and plays a scenario (the bundled demo when none is
# named) with `trailhunt play`, passing its options on.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  cat >&2 <<'USAGE'
usage: scripts/play.sh [--cloud DIR] [--device DIR] [--screenshots DIR] [--seed N]
                       [--culture NAME] [--screen WxH] [--realtime] [SCENARIO]
(`trailhunt play --help` says what each does)
USAGE
}
# The arguments are checked before anything is installed or built.
scenario=""
args=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) usage; exit 0 ;;
    --realtime) shift ;;
    --cloud=* | --device=* | --screenshots=* | --seed=* | --culture=* | --screen=*)
      value="${1#*=}"; option="${1%%=*}"; shift
      set -- "$option" "$value" "$@" ;;
    --cloud | --device | --screenshots | --seed | --culture | --screen)
      if [ $# -lt 2 ] || [ -z "$2" ]; then
        echo "play: $1 needs a value" >&2; usage; exit 2
      fi
      if [ "$1" = --seed ] && ! [[ "$2" =~ ^[0-9]+$ ]]; then
        echo "play: --seed must be a whole number, not \"$2\"" >&2; exit 2
      fi
      if [ "$1" = --screen ] && ! [[ "$2" =~ ^[0-9]+x[0-9]+$ ]]; then
        echo "play: --screen must be WxH in pixels, e.g. 1080x1920, not \"$2\"" >&2; exit 2
      fi
      shift 2 ;;
    -*) echo "play: unknown option $1" >&2; usage; exit 2 ;;
    *)
      if [ -n "$scenario" ]; then echo "play: one scenario at a time" >&2; usage; exit 2; fi
      if [ ! -f "$1" ]; then echo "play: no scenario file $1" >&2; exit 2; fi
      scenario="$1"; shift ;;
  esac
done
scripts/build.sh default
if [ ! -x build/default/app/trailhunt ]; then
  echo "play: build/default/app/trailhunt was not built" >&2
  exit 1
fi
exec build/default/app/trailhunt play "${args[@]}"
