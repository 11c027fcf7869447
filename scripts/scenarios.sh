#!/usr/bin/env bash
# Plays the bundled demo and every scenario under tests/scenarios/ with the
# program of a build folder (default: build/default), each on fresh cloud
# and device folders; any failure fails. A failed scenario's folders and log
# are kept and named. The files under tests/scenarios/parts/ are steps that
# scenarios include, not scenarios: they are not played on their own.
#   --seed N           every scenario's random draws from seed N (the
#                      program's --seed, which wins over a scenario's own)
#   --screenshots DIR  every scenario's screenshots kept in DIR/<scenario>/,
#                      passed or failed
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  echo "usage: scripts/scenarios.sh [--seed N] [--screenshots DIR] [BUILD_DIR]" >&2
}
seed=()
shots=""
build=""
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) usage; exit 0 ;;
    --seed)
      if [ $# -lt 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
        echo "scenarios: --seed needs a whole number" >&2; usage; exit 2
      fi
      seed=(--seed "$2"); shift 2 ;;
    --screenshots)
      if [ $# -lt 2 ] || [ -z "$2" ]; then
        echo "scenarios: --screenshots needs a folder" >&2; usage; exit 2
      fi
      shots="$2"; shift 2 ;;
    -*) echo "scenarios: unknown option $1" >&2; usage; exit 2 ;;
    *)
      if [ -n "$build" ]; then usage; exit 2; fi
      build="$1"; shift ;;
  esac
done
build="${build:-build/default}"
program="$build/app/trailhunt"
if [ ! -d "$build" ]; then
  echo "scenarios: no build folder $build" >&2
  usage
  exit 2
fi
shopt -s nullglob
# The bundled demo too, so that it always plays what exists.
scenarios=(app/scenarios/demo.json tests/scenarios/*.json)
if [ ! -x "$program" ]; then
  echo "scenarios: $program is not built" >&2
  exit 1
fi
passed=0
failed=0
for s in "${scenarios[@]}"; do
  name="$(basename "$s" .json)"
  run="$(mktemp -d "${TMPDIR:-/tmp}/trailhunt-scenario-$name-XXXXXX")"
  log="$run/play.log"
  screenshots="${shots:+$shots/$name}"
  screenshots="${screenshots:-$run/screenshots}"
  start=$(date +%s%N)
  if "$program" play "$s" --cloud "$run/cloud" --device "$run/device" \
      --screenshots "$screenshots" ${seed[@]+"${seed[@]}"} > "$log" 2>&1; then
    passed=$((passed + 1))
    ms=$((($(date +%s%N) - start) / 1000000))
    echo "scenario $name passed ($ms ms)"
    rm -rf "$run"
  else
    failed=$((failed + 1))
    echo "scenario $name FAILED (folders and log kept in $run)" >&2
    tail -20 "$log" >&2
  fi
done
echo "scenarios: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
