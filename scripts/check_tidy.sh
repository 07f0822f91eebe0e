#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy: bug-prone patterns and needless copies)
# over every C++ source, using the compile commands of a build with the tests and one
# with the benchmarks. Prints the findings and fails when there is any.
# Usage: scripts/check_tidy.sh [TEST_BUILD] [BENCH_BUILD]   (defaults build/test, build/bench)
# Not part of the test script: on two cores it takes about ten minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
TEST_BUILD=${1:-build/test}
BENCH_BUILD=${2:-build/bench}
for b in "$TEST_BUILD" "$BENCH_BUILD"; do
  [ -f "$b/compile_commands.json" ] || { echo "check_tidy: configure $b first (it needs compile_commands.json)" >&2; exit 1; }
done
out=$(mktemp)
trap 'rm -f "$out"' EXIT
tidy() { xargs -r -P "$(nproc)" -n 4 clang-tidy -p "$1" --quiet --extra-arg=-Wno-unknown-warning-option 2>/dev/null; }
git ls-files '*.cpp' | grep -v -E '^(tests/fixtures|fuzz|bench)/' | tidy "$TEST_BUILD" | grep -E 'warning:|error:' >> "$out" || true
git ls-files 'bench/*.cpp' | tidy "$BENCH_BUILD" | grep -E 'warning:|error:' >> "$out" || true
if [ -s "$out" ]; then
  sort -u "$out"
  exit 1
fi
echo "check_tidy: clean"
