#!/usr/bin/env bash
# Memory and idle CPU of the game's window under a virtual display, each beside the
# bare SDL window (bench_bare_window --idle), which opens the same window and waits:
#   - peak memory (VmHWM) from start to the lobby: a first start on a fresh data
#     folder, the terms ticked and the title tapped with xdotool, read when the
#     log says the lobby is loaded;
#   - CPU time over 5 s of wall time on the title (a later start: terms accepted)
#     and in the lobby, as the player leaves the window alone.
# Usage: bench/window_usage.sh BUILD_DIR   (a Release build with the benchmarks)
# Needs Xvfb and xdotool (apt-get install xvfb xdotool).
set -euo pipefail
BUILD=${1:?usage: bench/window_usage.sh BUILD_DIR}
GAME=$BUILD/zindorra
BARE=$BUILD/bench/bench_bare_window
IDLE_SECONDS=${IDLE_SECONDS:-5}
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "window_usage: $tool is missing (apt-get install xvfb xdotool)" >&2; exit 1; }
done
[ -x "$GAME" ] && [ -x "$BARE" ] || { echo "window_usage: build $GAME and $BARE first" >&2; exit 1; }

WORK=$(mktemp -d /tmp/zindorra-window-usage.XXXXXX)
XVFB_PID=""; CHILD=""
cleanup() {
  [ -n "$CHILD" ] && kill "$CHILD" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
for n in $(seq 130 160); do
  if [ ! -e "/tmp/.X${n}-lock" ]; then
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    break
  fi
done
sleep 1
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME=$WORK/data XDG_STATE_HOME=$WORK/state XDG_CONFIG_HOME=$WORK/config
LOG=$XDG_STATE_HOME/zindorra/zindorra.log
TICKS=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hwm_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }
# CPU milliseconds the process spends in IDLE_SECONDS of wall time.
idle_cpu_ms() {
  local a b; a=$(cpu_ticks "$1"); sleep "$IDLE_SECONDS"; b=$(cpu_ticks "$1")
  echo $(( (b - a) * 1000 / TICKS ))
}
wait_log() {  # wait_log TEXT SECONDS
  local i
  for i in $(seq 1 $(( $2 * 10 ))); do
    grep -q "$1" "$LOG" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "window_usage: the log never said \"$1\"" >&2; exit 1
}
# Clicks a canvas point (720 x 1280, y down) in the game's window, letterbox included.
click_canvas() {
  local wid=$1 cx=$2 cy=$3 WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  read -r px py < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v cx="$cx" -v cy="$cy" 'BEGIN {
    s = w / 720; if (h / 1280 < s) s = h / 1280
    printf "%d %d\n", (w - 720 * s) / 2 + cx * s, (h - 1280 * s) / 2 + cy * s }')
  xdotool mousemove --window "$wid" "$px" "$py" click 1
}
stop_child() { kill -TERM "$CHILD"; wait "$CHILD" 2>/dev/null || true; CHILD=""; }

# --- the floor: the bare window, open and waiting ---------------------------------
"$BARE" --idle $(( IDLE_SECONDS + 3 )) &
CHILD=$!
sleep 1.5
bare_cpu=$(idle_cpu_ms "$CHILD")
bare_hwm=$(hwm_kb "$CHILD")
wait "$CHILD" || true; CHILD=""

# --- first start: peak memory to the lobby, then the lobby left alone ----------------
"$GAME" >/dev/null 2>&1 &
CHILD=$!
wait_log "===> scene Title" 20
WID=$(xdotool search --sync --onlyvisible --name Zindorra | head -1)
sleep 1
click_canvas "$WID" 360 900     # the terms board: agree to both
sleep 1
click_canvas "$WID" 360 640     # the title: touch to start
wait_log "===> scene Lobby" 10
lobby_hwm=$(hwm_kb "$CHILD")
sleep 1                          # the lobby's entrance settles
lobby_cpu=$(idle_cpu_ms "$CHILD")
stop_child

# --- a later start: the title as every player sees it after the first ---------------
: > "$LOG"
"$GAME" >/dev/null 2>&1 &
CHILD=$!
wait_log "===> scene Title" 20
sleep 1
title_cpu=$(idle_cpu_ms "$CHILD")
stop_child

printf '%-44s %12s %12s\n' "figure" "game" "floor"
printf '%-44s %9d KB %9d KB\n' "peak memory, start to the lobby (VmHWM)" "$lobby_hwm" "$bare_hwm"
printf '%-44s %9d ms %9d ms\n' "CPU in ${IDLE_SECONDS} s idle on the title" "$title_cpu" "$bare_cpu"
printf '%-44s %9d ms %9d ms\n' "CPU in ${IDLE_SECONDS} s idle in the lobby" "$lobby_cpu" "$bare_cpu"
