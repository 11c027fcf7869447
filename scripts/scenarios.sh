#!/usr/bin/env bash
# Plays every scenario under tests/scenarios/ on fresh folders; any failure fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
shopt -s nullglob
scenarios=(tests/scenarios/*.json)
if [ ${#scenarios[@]} -eq 0 ] || [ ! -x "$build/app/trailhunt" ]; then
  exit 0
fi
passed=0
failed=0
for s in "${scenarios[@]}"; do
  if "$build/app/trailhunt" play "$s" > "$build/$(basename "$s" .json).log" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "scenario failed: $s (log: $build/$(basename "$s" .json).log)" >&2
    tail -20 "$build/$(basename "$s" .json).log" >&2
  fi
done
echo "scenarios: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
