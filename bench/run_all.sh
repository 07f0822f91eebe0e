#!/usr/bin/env bash
# Every benchmark in one run, printed as one markdown table with each figure next to
# its floor (the least the same work costs on this machine):
#   bench_startup under a virtual display of its own, the Google Benchmark programs
#   (each repeated REPS times, the median kept), and bench/window_usage.sh (which
#   starts its own virtual display).
# Usage: bench/run_all.sh BUILD_DIR [OUT_DIR]
#   BUILD_DIR: a Release build with the benchmarks (-DZINDORRA_BENCH=ON, the default)
#   OUT_DIR:   where the raw outputs are kept (default: a new folder under /tmp)
# Settings: REPS (3), STARTUP_RUNS (15), IDLE_SECONDS (5), SHIFT_END (timeout|stop).
# Needs Xvfb, xdotool and python3. The programs print figures and never judge them.
set -euo pipefail
BUILD=${1:?usage: bench/run_all.sh BUILD_DIR [OUT_DIR]}
BUILD=$(cd "$BUILD" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=${2:-$(mktemp -d /tmp/zindorra-bench.XXXXXX)}
mkdir -p "$OUT"
REPS=${REPS:-3}
STARTUP_RUNS=${STARTUP_RUNS:-15}
PROGRAMS=(save tables strings engine draw shift headless)

for tool in Xvfb xdotool python3; do
  command -v $tool >/dev/null || { echo "run_all: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
for p in "${PROGRAMS[@]}" startup bare_window frame_profile; do
  [ -x "$BUILD/bench/bench_$p" ] || { echo "run_all: $BUILD/bench/bench_$p is missing: build the benchmarks first" >&2; exit 1; }
done
type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD/CMakeCache.txt" 2>/dev/null || true)
[ "$type" = Release ] || echo "run_all: warning: $BUILD is a '${type:-unknown}' build; the figures are meant for Release" >&2

loadavg() { cut -d' ' -f1-3 /proc/loadavg; }
{
  echo "date=$(date -u +%Y-%m-%dT%H:%M:%SZ)"
  echo "commit=$(git -C "$HERE" rev-parse --short HEAD 2>/dev/null || echo unknown)"
  echo "nproc=$(nproc)"
  echo "build_type=${type:-unknown}"
  echo "load_before=$(loadavg)"
} > "$OUT/machine.txt"

XVFB_PID=""
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT

# --- start-up, under a display of our own -----------------------------------------
for n in $(seq 161 190); do
  if [ ! -e "/tmp/.X${n}-lock" ]; then
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    break
  fi
done
[ -n "$XVFB_PID" ] || { echo "run_all: no free display number in :161-:190" >&2; exit 1; }
sleep 1
kill -0 "$XVFB_PID" 2>/dev/null || { echo "run_all: Xvfb did not start" >&2; exit 1; }
echo "run_all: start-up ($STARTUP_RUNS runs each)" >&2
DISPLAY=":$n" SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy \
  "$BUILD/bench/bench_startup" "$STARTUP_RUNS" > "$OUT/startup.txt"
kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; XVFB_PID=""

# --- the Google Benchmark programs (no display) -----------------------------------
for p in "${PROGRAMS[@]}"; do
  echo "run_all: bench_$p" >&2
  (cd "$OUT" && SDL_AUDIODRIVER=dummy "$BUILD/bench/bench_$p" --benchmark_repetitions="$REPS" \
     --benchmark_report_aggregates_only=true --benchmark_format=json > "$OUT/$p.json" 2> "$OUT/$p.stderr") ||
    { echo "run_all: bench_$p failed; see $OUT/$p.stderr" >&2; exit 1; }
done

# --- the window: memory and idle CPU ------------------------------------------------
echo "run_all: window_usage.sh" >&2
FIGURES_FILE="$OUT/window.txt" "$HERE/window_usage.sh" "$BUILD" > "$OUT/window_usage.txt" ||
  { echo "run_all: window_usage.sh failed" >&2; exit 1; }
echo "load_after=$(loadavg)" >> "$OUT/machine.txt"

python3 - "$OUT" <<'PY'
import json, re, sys, pathlib
out = pathlib.Path(sys.argv[1])

def kv(name):
    d = {}
    for line in (out / name).read_text().splitlines():
        if "=" in line:
            k, v = line.split("=", 1)
            d[k] = v
    return d

machine, window = kv("machine.txt"), kv("window.txt")
unit_ns = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
bench = {}
for p in ["save", "tables", "strings", "engine", "draw", "shift", "headless"]:
    for b in json.loads((out / f"{p}.json").read_text())["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        bench[name] = dict(b, wall=b["real_time"] * unit_ns[b["time_unit"]], cpu=b["cpu_time"] * unit_ns[b["time_unit"]])

def need(name):
    if name not in bench:
        sys.exit(f"run_all: benchmark {name} is missing from the outputs in {out}")
    return bench[name]

def t(ns):
    for unit, f in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= f:
            v = ns / f
            break
    else:
        unit, v = "ns", ns
    return (f"{v:.3g}" if v < 100 else f"{v:.0f}") + " " + unit

def wall(name): return t(need(name)["wall"])
def mbs(name): return f"{need(name)['bytes_per_second'] / 1e6:.0f} MB/s"
def rate(name): return need(name)["gameSecondsPerWallSecond"]
def r(v): return f"{v:,.0f}" if v >= 100 else f"{v:.3g}"

startup = {}
for line in (out / "startup.txt").read_text().splitlines():
    m = re.match(r"(.+?)\s+median\s+([\d.]+) ms\s+min\s+([\d.]+)\s+max\s+([\d.]+)", line)
    if m:
        startup[m.group(1).strip()] = f"{float(m.group(2)):.0f} ms ({float(m.group(3)):.0f}–{float(m.group(4)):.0f})"
m = re.search(r"\((\d+) runs", (out / "startup.txt").read_text())
runs = m.group(1) if m else "?"
game_start = next((v for k, v in startup.items() if k.startswith("zindorra")), "no run")
bare_start = next((v for k, v in startup.items() if k.startswith("bare")), "no run")

empty_frame = need("BM_Floor_EmptyWorld")["wall"] / 60  # one iteration is 60 frames
idle = window["idle_seconds"]
mb = lambda kb: f"{int(kb) / 1024:.1f} MiB"
ms = lambda v: f"{int(v)} ms"

rows = [
    (f"start-up to the first presented frame, median of {runs} (min–max)",
     game_start, bare_start, "bare SDL window, one frame"),
    ("`Save_Start` (record → JSON → AES → Base64 → committed write and backup)",
     f"{wall('BM_Save_Start')} wall, {t(need('BM_Save_Start')['cpu'])} CPU",
     f"{wall('BM_Save_CommitOnly')}; without the commit {wall('BM_Save_WithoutCommit')}; JSON {wall('BM_Save_JsonOnly')}",
     "the commit alone; the same save without it; the JSON alone"),
    ("loading every table (read, check, decrypt, split, typed)",
     f"{wall('BM_LoadEveryTable')} ({mbs('BM_LoadEveryTable')}); from memory {wall('BM_LoadEveryTable_InMemory')}",
     f"{wall('BM_Floor_Base64AesMd5')} ({mbs('BM_Floor_Base64AesMd5')})", "Base64 + AES + MD5 of the same bytes"),
    ("one language's string table", f"{wall('BM_ParseTable')} ({mbs('BM_ParseTable')})",
     wall("BM_Floor_FindLineEnds"), "one pass finding line ends"),
    ("one string lookup / one composite text", f"{wall('BM_Lookup')} / {wall('BM_CompositeWithThousands')}", "—", ""),
    ("committed 4 KB preference write",
     f"{wall('BM_Prefs_SetString4K_Committed')} wall, {t(need('BM_Prefs_SetString4K_Committed')['cpu'])} CPU",
     wall("BM_Prefs_SetString4K_MemoryOnly"), "the same write into memory"),
    ("title frame, logic", wall("BM_TitleFrame_Logic"), t(empty_frame), "a frame of an empty world"),
    ("title frame, logic and drawing offscreen", wall("BM_TitleFrame_LogicAndDrawing"), wall("BM_ClearOnly"),
     "clearing the 720 × 1280 picture"),
    (f"busy shift frame (nine plates, {need('BM_BusyShiftFrame_Logic').get('guests', 0):.0f} guests), logic",
     wall("BM_BusyShiftFrame_Logic"), t(empty_frame), "a frame of an empty world"),
    (f"busy shift frame, logic and drawing offscreen ({need('BM_BusyShiftFrame_LogicAndDrawing').get('drawCommands', 0):.0f} draw commands)",
     wall("BM_BusyShiftFrame_LogicAndDrawing"), wall("BM_ClearOnly"), "clearing the 720 × 1280 picture"),
    ("renderer: busy frame of 150 sprites and 30 texts", wall("BM_BusyFrame"), wall("BM_ClearOnly"),
     "clearing the picture"),
    ("renderer: cached text / new text", f"{wall('BM_CachedText')} / {wall('BM_NewText')}", "—", ""),
    ("renderer: one sprite at 100 % / 130 %", f"{wall('BM_Sprite/100')} / {wall('BM_Sprite/130')}", "—", ""),
    ("headless game seconds per wall second: title", r(rate("BM_Title")), r(rate("BM_Floor_EmptyWorld")),
     "an empty world at 1/60 s"),
    ("headless game s / wall s: lobby", r(rate("BM_Lobby")), r(rate("BM_Floor_EmptyWorld")), "the same"),
    ("headless game s / wall s: unattended shift", r(rate("BM_ShiftUnattended")), r(rate("BM_Floor_EmptyWorld")), "the same"),
    (f"headless game s / wall s: busy shift ({need('BM_BusyShift_SimulationSpeed').get('servedPerGameMinute', 0):.0f} guests served a game minute)",
     r(rate("BM_BusyShift_SimulationSpeed")), r(rate("BM_Floor_EmptyWorld")), "the same"),
    (f"headless game s / wall s: busy shift at --sim-step 0.25 ({need('BM_BusyShift_SimulationSpeed_CoarseStep').get('servedPerGameMinute', 0):.0f} guests served a game minute)",
     r(rate("BM_BusyShift_SimulationSpeed_CoarseStep")), r(rate("BM_Floor_EmptyWorld_CoarseStep")), "an empty world at 0.25 s"),
    ("peak memory (VmHWM) of the window, start to the lobby", mb(window["lobby_hwm_kb"]), mb(window["bare_hwm_kb"]),
     "bare SDL window, open and waiting"),
    (f"peak memory of the window, start to a finished shift (ended by {'its clock or hearts' if window['shift_end'] == 'timeout' else 'closing the shop'}, results shown)",
     mb(window["shift_hwm_kb"]), mb(window["bare_hwm_kb"]), "the same"),
    (f"CPU in {idle} s idle on the title", ms(window["title_cpu_ms"]), ms(window["bare_cpu_ms"]), "the same"),
    (f"CPU in {idle} s idle in the lobby", ms(window["lobby_cpu_ms"]), ms(window["bare_cpu_ms"]), "the same"),
    (f"CPU in {idle} s idle in a paused shift (pause menu open)", ms(window["paused_cpu_ms"]), ms(window["bare_cpu_ms"]), "the same"),
]

print(f"Figures of {machine['date']}, commit {machine['commit']}, {machine['build_type']} build, "
      f"{machine['nproc']} processors, load average {machine['load_before']} before and {machine.get('load_after', '?')} after.")
print()
print("| figure | game | floor | the floor is |")
print("|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
print()
print(f"Raw outputs: {out}")
PY
