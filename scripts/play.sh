#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and starts it.
# Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZINDORRA_TESTS=OFF -DZINDORRA_BENCH=OFF >/dev/null
cmake --build build/release --target zindorra
exec ./build/release/zindorra "$@"
