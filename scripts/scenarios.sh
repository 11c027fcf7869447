#!/usr/bin/env bash
# Plays every scenario under tests/scenarios/ with the program of a build
# folder (default: build/default), each on fresh cloud and device folders;
# any failure fails. A failed scenario's folders and log are kept and named.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
program="$build/app/trailhunt"
shopt -s nullglob
# The bundled demo too, so that it always plays what exists.
scenarios=(app/scenarios/demo.json tests/scenarios/*.json)
if [ ${#scenarios[@]} -eq 0 ]; then
  exit 0
fi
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
  start=$(date +%s%N)
  if "$program" play "$s" --cloud "$run/cloud" --device "$run/device" \
      --screenshots "$run/screenshots" > "$log" 2>&1; then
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
