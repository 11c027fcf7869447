#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted as the project's
# .clang-format says (`clang-format --dry-run --Werror`), naming each file
# that is not and how many there are.
#   tools/check_format.sh            fails when a file is not formatted
#   tools/check_format.sh --report   names them the same way but succeeds
# `clang-format -i FILE` formats one. Files are the ones git tracks (*.h,
# *.cpp), so build folders and stray copies are never read.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  echo "usage: tools/check_format.sh [--report]" >&2
}
report=false
case "${1:-}" in
  "") ;;
  --report) report=true ;;
  -h | --help) usage; exit 0 ;;
  *) usage; exit 2 ;;
esac
if [ $# -gt 1 ]; then usage; exit 2; fi
if ! command -v clang-format >/dev/null; then
  echo "check_format: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check_format: $(pwd) is not a git work tree, so there is no list of its files" >&2
  exit 2
fi
total="$(git ls-files -- '*.h' '*.cpp' | wc -l)"
# In batches; clang-format names each unformatted file in
# its "FILE:LINE:COLUMN: error: code should be clang-formatted" lines.
status=0
output="$(git ls-files -z -- '*.h' '*.cpp' |
  xargs -0 -n 64 clang-format --dry-run --Werror 2>&1)" || status=$?
mapfile -t unformatted < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: error: code should be clang-formatted' \
  <<< "$output" | cut -d: -f1 | sort -u)
if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
  echo "$output" | tail -20 >&2
  echo "check_format: clang-format failed (exit $status) without naming a file" >&2
  exit 2
fi
version="$(clang-format --version | sed 's/.*version \([0-9.]*\).*/\1/')"
if [ ${#unformatted[@]} -eq 0 ]; then
  echo "check_format: all $total files are formatted (clang-format $version)"
  exit 0
fi
printf '  %s\n' "${unformatted[@]}"
echo "check_format: ${#unformatted[@]} of $total files are not formatted (clang-format $version);" \
  "clang-format -i FILE formats one"
if $report; then exit 0; fi
exit 1
