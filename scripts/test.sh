#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, then the
# same suite under AddressSanitizer + UndefinedBehaviorSanitizer. A virtual display
# is started for the real-window smoke test when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
JOBS=$(nproc)

# Three build trees live side by side; keep them small. Line tables are enough for the
# sanitizers' and debuggers' stack traces, and -pipe keeps the compiler's scratch files
# out of the temporary folder.
export CFLAGS="${CFLAGS:-} -pipe" CXXFLAGS="${CXXFLAGS:-} -pipe"
DEBUG_INFO=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
  -DCMAKE_C_FLAGS_DEBUG="-g1" -DCMAKE_CXX_FLAGS_DEBUG="-g1")
free_mb=$(df -Pm . | awk 'NR==2 {print $4}')
tmp_free_mb=$(df -Pm "${TMPDIR:-/tmp}" | awk 'NR==2 {print $4}')
echo "== disk: ${free_mb} MB free here, ${tmp_free_mb} MB free in ${TMPDIR:-/tmp} =="
if [ "${free_mb:-0}" -lt 4000 ] || [ "${tmp_free_mb:-0}" -lt 500 ]; then
  echo "warning: the build and the tests need about 4 GB here and 0.5 GB of temporary space;" \
    "a full disk shows up below as 'No space left on device'" >&2
fi

XVFB_PID=""
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X${n}-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":$n"
      sleep 0.5
      break
    fi
  done
fi

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "${DEBUG_INFO[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
  ctest --test-dir "$dir" -j "$JOBS" --output-on-failure --timeout 600
}

echo "== tests =="
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINDORRA_BENCH=OFF
# A one-off run (CI) needs no object files once a tree's tests have passed.
lean() { [ "${ZINDORRA_LEAN:-0}" = "1" ] && find "$1" -name '*.o' -delete || true; }
lean build/test
# The other two trees take the generated tables and sounds, and the tools that make
# them, from the first: they depend on the sources only. The fuzz tree builds only the
# fuzz targets and what they link.
CONTENT="-DZINDORRA_CONTENT_FROM=$PWD/build/test"
if [ "${ZINDORRA_SKIP_FUZZ:-0}" != "1" ] && ls fuzz/*_fuzz.cpp >/dev/null 2>&1; then
  echo "== fuzz targets, ${ZINDORRA_FUZZ_SECONDS:-20} s each =="
  CC=clang CXX=clang++ run_suite build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINDORRA_FUZZ=ON \
    -DZINDORRA_FUZZ_SECONDS="${ZINDORRA_FUZZ_SECONDS:-20}" "$CONTENT"
  lean build/fuzz
fi
if [ "${ZINDORRA_SKIP_SANITIZERS:-0}" != "1" ]; then
  echo "== tests under AddressSanitizer + UndefinedBehaviorSanitizer =="
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DZINDORRA_SANITIZE=ON -DZINDORRA_BENCH=OFF "$CONTENT"
fi
