#!/usr/bin/env bash
# A whole headless game under the leak checker: builds the game and the leak test
# with AddressSanitizer + UndefinedBehaviorSanitizer into their own folder, then
# plays intro -> title -> terms -> lobby -> shift -> lobby -> quit through the driver
# with leak detection on. Fails on any leak report; the few leaks of other people's
# libraries that are suppressed are listed (and explained) in tests/leaks/lsan.supp.
#   scripts/leakcheck.sh [BUILD_DIR]   (default build/leaks)
set -euo pipefail
cd "$(dirname "$0")/.."
DIR=${1:-build/leaks}
JOBS=${JOBS:-4}
cmake -S . -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZINDORRA_SANITIZE=ON -DZINDORRA_BENCH=OFF >/dev/null
cmake --build "$DIR" --target zindorra zindorra_content test_leaks -j "$JOBS"
# The test program itself runs without leak detection; it switches it on in the game it starts.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$DIR" -L leaks --no-tests=error --output-on-failure --timeout 600
