#!/usr/bin/env bash
# Memory and idle CPU of the game's window under a virtual display, each beside the
# bare SDL window (bench_bare_window --idle), which opens the same window and waits:
#   - peak memory (VmHWM) from start to the lobby: a first start on a fresh data
#     folder, the terms ticked and the title tapped with xdotool, read when the
#     log says the lobby is loaded;
#   - CPU time over IDLE_SECONDS (5) of wall time in the lobby, as the player leaves
#     the window alone;
#   - a shift from that lobby: the start button, the opening sign, a few seconds of
#     play, the pause menu left alone for IDLE_SECONDS (CPU time), then the shift's
#     end and its results screen, where the peak memory from start to a finished
#     shift is read. SHIFT_END=timeout (the default) resumes and lets the shift end
#     by itself (clock or hearts, under a minute as nobody serves); SHIFT_END=stop
#     closes the shop from the pause menu;
#   - CPU time over IDLE_SECONDS on the maker's other-games panel and then on the
#     title (a later start: terms accepted).
# CPU time is read from the scheduler's statistics of every thread
# (/proc/PID/task/*/schedstat, nanoseconds), not from 10 ms ticks, and printed as
# milliseconds per second: all threads, and the main thread alone (the rest is the
# audio mixer and SDL's helpers). The floors: the bare window waiting on events,
# and the bare window presenting at 60 frames a second (bench_bare_window
# --present-loop), the least a screen that changes every frame costs.
# Scene loads are read from the game's log; the pause menu and the results screen,
# which the log does not tell, from pixels of their buttons (window_look). When a
# screen is never reached the script stops with a message and takes no figure.
# Usage: bench/window_usage.sh BUILD_DIR   (a Release build with the benchmarks)
# Needs Xvfb and xdotool (apt-get install xvfb xdotool). With FIGURES_FILE set it
# also writes the figures there as name=value lines (bench/run_all.sh reads them).
set -euo pipefail
BUILD=${1:?usage: bench/window_usage.sh BUILD_DIR}
GAME=$BUILD/zindorra
BARE=$BUILD/bench/bench_bare_window
LOOK=$BUILD/bench/window_look
IDLE_SECONDS=${IDLE_SECONDS:-5}
SHIFT_END=${SHIFT_END:-timeout}
case "$SHIFT_END" in timeout|stop) ;; *) echo "window_usage: SHIFT_END is timeout or stop" >&2; exit 2;; esac
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "window_usage: $tool is missing (apt-get install xvfb xdotool)" >&2; exit 1; }
done
for b in "$GAME" "$BARE" "$LOOK"; do
  [ -x "$b" ] || { echo "window_usage: build $b first" >&2; exit 1; }
done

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
[ -n "$XVFB_PID" ] || { echo "window_usage: no free display number in :130-:160" >&2; exit 1; }
sleep 1
kill -0 "$XVFB_PID" 2>/dev/null || { echo "window_usage: Xvfb did not start on $DISPLAY" >&2; exit 1; }
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME=$WORK/data XDG_STATE_HOME=$WORK/state XDG_CONFIG_HOME=$WORK/config
LOG=$XDG_STATE_HOME/zindorra/zindorra.log

fail() { echo "window_usage: $*" >&2; exit 1; }
# Nanoseconds on a processor: every thread of the process, and the main thread.
cpu_ns_all() {
  local sum=0 t f
  for f in /proc/$1/task/*/schedstat; do
    read -r t _ < "$f" 2>/dev/null || continue
    sum=$((sum + t))
  done
  echo $sum
}
cpu_ns_main() { local t; read -r t _ < "/proc/$1/task/$1/schedstat"; echo "$t"; }
hwm_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }
# CPU milliseconds per second of wall time over IDLE_SECONDS: "ALL MAIN".
idle_cpu() {
  local a m b n t0 t1
  a=$(cpu_ns_all "$1"); m=$(cpu_ns_main "$1"); t0=$(date +%s%N)
  sleep "$IDLE_SECONDS"
  b=$(cpu_ns_all "$1"); n=$(cpu_ns_main "$1"); t1=$(date +%s%N)
  awk -v a="$a" -v b="$b" -v m="$m" -v n="$n" -v w="$((t1 - t0))" \
    'BEGIN { printf "%.2f %.2f\n", (b - a) / w * 1000, (n - m) / w * 1000 }'
}
alive() { kill -0 "$CHILD" 2>/dev/null || fail "the game ended early; its log: $(tail -5 "$LOG" 2>/dev/null)"; }
wait_log() {  # wait_log TEXT SECONDS
  local i
  for i in $(seq 1 $(( $2 * 10 ))); do
    grep -q "$1" "$LOG" 2>/dev/null && return 0
    alive
    sleep 0.1
  done
  fail "the log never said \"$1\""
}
# Window pixel of a canvas point (720 x 1280, y down), letterbox included.
canvas_to_window() {  # canvas_to_window WID CX CY -> "PX PY"
  local WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  awk -v w="$WIDTH" -v h="$HEIGHT" -v cx="$2" -v cy="$3" 'BEGIN {
    s = w / 720; if (h / 1280 < s) s = h / 1280
    printf "%d %d\n", (w - 720 * s) / 2 + cx * s, (h - 1280 * s) / 2 + cy * s }'
}
click_canvas() {
  local px py
  read -r px py < <(canvas_to_window "$1" "$2" "$3")
  xdotool mousemove --window "$1" "$px" "$py" click 1
}
# The kind of colour at a canvas point: green, red, orange or other.
hue_at() {  # hue_at WID CX CY
  local px py c
  read -r px py < <(canvas_to_window "$1" "$2" "$3")
  c=$("$LOOK" "$1" "$px" "$py") || fail "cannot read the window's pixels"
  local r=$((16#${c:1:2})) g=$((16#${c:3:2})) b=$((16#${c:5:2}))
  if (( g > r + 40 && g > b + 40 )); then echo green
  elif (( r > 150 && r > g + 100 && r > b + 100 )); then echo red
  elif (( r > 180 && g > 90 && g < r - 40 && b < g - 40 )); then echo orange
  else echo other; fi
}
# The pause menu: the green "resume" button, the orange "options", the red "close
# the shop"; the results: the orange "again" button beside the green "lobby". Points
# lie inside each button, below its label.
PAUSE_PROBES="260 620 green 260 740 orange 260 860 red"
RESULTS_PROBES="150 898 orange 410 898 green"
shows() {  # shows WID "CX CY HUE ..."
  local wid=$1; set -- $2
  while [ $# -ge 3 ]; do
    [ "$(hue_at "$wid" "$1" "$2")" = "$3" ] || return 1
    shift 3
  done
}
wait_screen() {  # wait_screen WID NAME PROBES SECONDS
  local i
  for i in $(seq 1 $(( $4 * 4 ))); do
    alive
    shows "$1" "$3" && return 0
    sleep 0.25
  done
  "$LOOK" "$1" --png "/tmp/zindorra-window-usage-$2.png" 2>/dev/null || true
  fail "the $2 screen was never shown (the window as it was: /tmp/zindorra-window-usage-$2.png)"
}
stop_child() { kill -TERM "$CHILD"; wait "$CHILD" 2>/dev/null || true; CHILD=""; }

# --- the floors: the bare window waiting, and presenting 60 frames a second --------
"$BARE" --idle $(( IDLE_SECONDS + 3 )) 2>/dev/null &
CHILD=$!
sleep 1.5
read -r bare_cpu _ < <(idle_cpu "$CHILD")
bare_hwm=$(hwm_kb "$CHILD")
wait "$CHILD" || true; CHILD=""
"$BARE" --present-loop $(( IDLE_SECONDS + 3 )) 2>/dev/null &
CHILD=$!
sleep 1.5
read -r loop_cpu _ < <(idle_cpu "$CHILD")
wait "$CHILD" || true; CHILD=""

# --- first start: the lobby, then a shift to its results --------------------------
"$GAME" >/dev/null 2>&1 &
CHILD=$!
wait_log "===> scene Title" 20
WID=$(xdotool search --sync --onlyvisible --name Zindorra | head -1)
# The terms board comes in with an animation that a loaded machine slows down: a tap
# that lands before the board takes taps is lost, so the two taps are tried again
# (a second "agree" tap after the board has gone lands on the title, which is fine).
for attempt in 1 2 3 4 5; do
  sleep 1
  click_canvas "$WID" 360 900     # the terms board: agree to both
  sleep 1
  click_canvas "$WID" 360 640     # the title: touch to start
  for i in $(seq 1 30); do grep -q "===> scene Lobby" "$LOG" 2>/dev/null && break 2; alive; sleep 0.1; done
done
wait_log "===> scene Lobby" 10
lobby_hwm=$(hwm_kb "$CHILD")
sleep 1                          # the lobby's entrance settles
read -r lobby_cpu lobby_main < <(idle_cpu "$CHILD")

shows "$WID" "$PAUSE_PROBES" && fail "the lobby already looks like the pause menu: the probes tell nothing"
# A new player's lobby tells the story first (the start waits for it): skipped, then
# its last words tapped away.
click_canvas "$WID" 570 188     # the story's skip
sleep 0.5
click_canvas "$WID" 360 577     # its last words
sleep 0.5
click_canvas "$WID" 360 1110    # the lobby: start the shift
wait_log "===> scene InGame" 10
sleep 5                          # the opening sign, then a little play
alive
click_canvas "$WID" 54 50       # the pause button, top left
wait_screen "$WID" pause "$PAUSE_PROBES" 5
sleep 1                          # the menu settles
read -r paused_cpu paused_main < <(idle_cpu "$CHILD")
shows "$WID" "$PAUSE_PROBES" || fail "the pause menu went away while it was measured"
if [ "$SHIFT_END" = stop ]; then
  click_canvas "$WID" 360 820   # close the shop
  sleep 0.5
  click_canvas "$WID" 229 723   # and say yes to the question
  wait_screen "$WID" results "$RESULTS_PROBES" 10
else
  click_canvas "$WID" 360 590   # resume; nobody serves, so clock or hearts end it
  wait_screen "$WID" results "$RESULTS_PROBES" 90
fi
shift_hwm=$(hwm_kb "$CHILD"); echo "HWM lobby $lobby_hwm shift $shift_hwm bare $bare_hwm lobbycpu $lobby_cpu"; [ -n "${MEM_ONLY:-}" ] && exit 0
stop_child

# --- a later start: the title as every player sees it after the first ---------------
# A later start shows the maker's other games first; Escape leaves them for the title.
: > "$LOG"
"$GAME" >/dev/null 2>&1 &
CHILD=$!
wait_log "===> scene MoreGames" 20
WID=$(xdotool search --sync --onlyvisible --name Zindorra | head -1)
sleep 1                          # the panel comes in, then stands as the player reads it
read -r moregames_cpu moregames_main < <(idle_cpu "$CHILD")
xdotool key --window "$WID" Escape
wait_log "===> scene Title" 20
sleep 1
read -r title_cpu title_main < <(idle_cpu "$CHILD")
stop_child

printf '%-52s %16s %12s\n' "figure" "game" "floor"
printf '%-52s %13d KB %9d KB\n' "peak memory, start to the lobby (VmHWM)" "$lobby_hwm" "$bare_hwm"
printf '%-52s %13d KB %9d KB\n' "peak memory, start to a finished shift (VmHWM)" "$shift_hwm" "$bare_hwm"
printf '%-52s %8s ms/s (main %s) %6s ms/s (60 fps present loop)\n' "CPU idle on the title" "$title_cpu" "$title_main" "$loop_cpu"
printf '%-52s %8s ms/s (main %s) %6s ms/s\n' "CPU idle on the other-games panel" "$moregames_cpu" "$moregames_main" "$bare_cpu"
printf '%-52s %8s ms/s (main %s) %6s ms/s\n' "CPU idle in the lobby" "$lobby_cpu" "$lobby_main" "$bare_cpu"
printf '%-52s %8s ms/s (main %s) %6s ms/s\n' "CPU idle in a paused shift" "$paused_cpu" "$paused_main" "$bare_cpu"
if [ -n "${FIGURES_FILE:-}" ]; then
  cat > "$FIGURES_FILE" <<EOF
idle_seconds=$IDLE_SECONDS
shift_end=$SHIFT_END
bare_hwm_kb=$bare_hwm
bare_cpu=$bare_cpu
loop_cpu=$loop_cpu
lobby_hwm_kb=$lobby_hwm
shift_hwm_kb=$shift_hwm
title_cpu=$title_cpu
title_main=$title_main
moregames_cpu=$moregames_cpu
moregames_main=$moregames_main
lobby_cpu=$lobby_cpu
lobby_main=$lobby_main
paused_cpu=$paused_cpu
paused_main=$paused_main
EOF
fi
