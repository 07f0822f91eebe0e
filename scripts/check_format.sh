#!/usr/bin/env bash
# Fails when a C++ source of the project is not laid out as .clang-format says.
# Usage: scripts/check_format.sh [ROOT]   (fix with: scripts/check_format.sh --fix)
# The include-checker's fixtures are left as written: their line numbers are the test.
set -euo pipefail
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
cd "${1:-$(dirname "$0")/..}"
command -v clang-format >/dev/null || { echo "check_format: clang-format is missing (scripts/setup.sh installs it)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^tests/fixtures/')
if [ "$fix" = 1 ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  echo "$out" | grep -E '^[^ ].*: (error|warning):' | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  echo "check_format: run scripts/check_format.sh --fix" >&2
  exit 1
fi
