#!/usr/bin/env bash
# tools/check_layers.py on a small tree of its own: includes down the layers,
# and anything from tests/ and bench/, pass; each include planted up a layer
# fails, naming the file, the line and the include.
#   check_layers_test.sh PYTHON PATH/TO/check_layers.py
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: check_layers_test.sh PYTHON PATH/TO/check_layers.py" >&2
  exit 2
fi
python="$1"
checker="$2"
tree="$(mktemp -d "${TMPDIR:-/tmp}/check-layers-XXXXXX")"
trap 'rm -rf "$tree"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# put FILE LINES...: writes a source file of the tree.
put() {
  local file="$tree/$1"
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" > "$file"
}

put engine/math/vector3.h '#pragma once'
put engine/ui/canvas.h '#pragma once' '#include "engine/math/vector3.h"'
put engine/core/log.h '#pragma once' '#include <vector>' '#include "engine/math/vector3.h"'
put cloud/auth/auth.h '#pragma once' '#include "engine/core/log.h"' '#include "cloud/store.h"'
put cloud/store.h '#pragma once' '#include <sqlite3.h>'
put device/device.h '#pragma once' '#include "engine/ui/canvas.h"'
put maps/map_view.h '#pragma once' '#include "device/device.h"'
put game/data/database.h '#pragma once' '#include "cloud/auth/auth.h"' '#include "maps/map_view.h"'
put game/data/database.cpp '#include "database.h"' '#include "../data/database.h"'
put scenes/game_scene.cpp '#include "game/data/database.h"' '#include "engine/core/log.h"'
put app/main.cpp '#include "scenes/game_scene.h"' '#include <game/data/database.h>'
put tests/game/database_test.cpp '#include "app/main.h"' '#include "tests/support/fixture.h"'
put bench/world_bench.cpp '#include "app/host.h"'

output="$("$python" "$checker" --root "$tree" 2>&1)"
status=$?
[ "$status" -eq 0 ] || fail "a tree with every include down the layers: exit $status, said: $output"

# Each planted include: FILE, LINE OF IT, WHAT THE REPORT MUST SAY.
planted=(
  "engine/core/log.h|#include \"game/data/database.h\"|engine/core/log.h:4: includes \"game/data/database.h\""
  "cloud/store.h|#include \"engine/ui/canvas.h\"|cloud/store.h:3: includes \"engine/ui/canvas.h\", but cloud may include only cloud, engine/core"
  "cloud/store.h|#include \"device/device.h\"|cloud/store.h:3: includes \"device/device.h\""
  "device/device.h|#include \"maps/map_view.h\"|device/device.h:3: includes \"maps/map_view.h\""
  "maps/map_view.h|#include \"game/data/database.h\"|maps/map_view.h:3: includes \"game/data/database.h\""
  "game/data/database.h|#include \"scenes/game_scene.h\"|game/data/database.h:4: includes \"scenes/game_scene.h\""
  "scenes/game_scene.cpp|#  include <app/main.h>|scenes/game_scene.cpp:3: includes \"app/main.h\""
  "game/data/database.cpp|#include \"tests/support/fixture.h\"|game/data/database.cpp:3: includes \"tests/support/fixture.h\""
  "engine/ui/canvas.h|#include \"../../cloud/store.h\"|engine/ui/canvas.h:3: includes \"../../cloud/store.h\""
)
for entry in "${planted[@]}"; do
  IFS='|' read -r file line expected <<< "$entry"
  cp "$tree/$file" "$tree/$file.orig"
  printf '%s\n' "$line" >> "$tree/$file"
  output="$("$python" "$checker" --root "$tree" 2>&1)"
  status=$?
  [ "$status" -eq 1 ] || fail "$line in $file: exit $status, expected 1"
  grep -qF -- "$expected" <<< "$output" || fail "$line in $file: the report lacks '$expected'; it said: $output"
  mv "$tree/$file.orig" "$tree/$file"
done

output="$("$python" "$checker" --root "$tree/app" 2>&1)"
status=$?
[ "$status" -eq 2 ] || fail "a root without the layers' folders: exit $status, expected 2"

if [ "$failures" -gt 0 ]; then
  echo "check_layers_test: $failures case(s) failed" >&2
  exit 1
fi
echo "check_layers_test: passed"
