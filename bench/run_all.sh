#!/usr/bin/env bash
# Every benchmark in one run, printed as one markdown table with each figure next to
# its floor (the least the same work costs on this machine):
#   bench_startup under a virtual display of its own, the Google Benchmark programs
#   (each repeated REPS times, the median kept), bench/window_usage.sh (which
#   starts its own virtual display), and instruction counts under callgrind (start-up
#   offscreen, and frames of the title, the lobby and the busy shift), which do not
#   move with the machine's load as wall times do.
# Usage: bench/run_all.sh BUILD_DIR [OUT_DIR]
#   BUILD_DIR: a Release build with the benchmarks (-DZINDORRA_BENCH=ON, the default)
#   OUT_DIR:   where the raw outputs are kept (default: a new folder under /tmp)
# Settings: REPS (3), STARTUP_RUNS (15), IDLE_SECONDS (5), SHIFT_END (timeout|stop),
# INSTRUCTIONS (1; 0 skips the callgrind counts). Needs Xvfb, xdotool, python3 and
# valgrind. The programs print figures and never judge them.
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

# --- instruction counts (callgrind) -----------------------------------------------
: > "$OUT/instructions.txt"
if [ "${INSTRUCTIONS:-1}" != 0 ] && command -v valgrind >/dev/null; then
  echo "run_all: instruction counts" >&2
  ir_of() { grep -E '^(summary|totals):' "$1" | head -1 | awk '{print $2}'; }
  # SDL may fork a helper (dbus-launch where no session bus runs); the child's
  # profile starts with a copy of the parent's counts, so the program is the largest.
  ir_max() { local f best=0 v; for f in "$@"; do v=$(ir_of "$f"); [ "${v:-0}" -gt "$best" ] && best=$v; done; echo $best; }
  dir=$(mktemp -d /tmp/zindorra-ir.XXXXXX)
  export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
  "$BUILD/zindorra" --frames 1 --data-dir "$dir/data" >/dev/null 2>&1 || true  # the first start writes its save
  valgrind --tool=callgrind --callgrind-out-file="$dir/game.%p" "$BUILD/zindorra" --frames 1 --data-dir "$dir/data" >/dev/null 2>&1 || true
  valgrind --tool=callgrind --callgrind-out-file="$dir/bare.%p" "$BUILD/bench/bench_bare_window" >/dev/null 2>&1 || true
  echo "startup_game=$(ir_max "$dir"/game.*)" >> "$OUT/instructions.txt"
  echo "startup_bare=$(ir_max "$dir"/bare.*)" >> "$OUT/instructions.txt"
  unset SDL_VIDEODRIVER
  for sc in "title 120" "lobby 120" "busy 60"; do
    set -- $sc
    SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --toggle-collect='ProfiledFrames*' --callgrind-out-file="$dir/$1" \
      "$BUILD/bench/bench_frame_profile" "$1" "$2" >/dev/null 2>&1 || true
    ir=$(ir_of "$dir/$1")
    echo "frame_$1=$(( ${ir:-0} / $2 ))" >> "$OUT/instructions.txt"
  done
  rm -rf "$dir"
fi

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

startup, exits = {}, {}
for line in (out / "startup.txt").read_text().splitlines():
    m = re.match(r"(.+?)\s+median\s+([\d.]+) ms\s+min\s+([\d.]+)\s+max\s+([\d.]+)\s+exit\s+([\d.]+)", line)
    if m:
        startup[m.group(1).strip()] = (float(m.group(2)), float(m.group(3)), float(m.group(4)))
        exits[m.group(1).strip()] = float(m.group(5))
m = re.search(r"\((\d+) runs", (out / "startup.txt").read_text())
runs = m.group(1) if m else "?"
def start(kind, who):
    return next((v for k, v in startup.items() if k.startswith(kind) and who in k), None)
def start_text(v):
    return "no run" if v is None else f"{v[0]:.0f} ms ({v[1]:.0f}–{v[2]:.0f})"
def ratio(a, b):
    return "—" if not a or not b else f"{a / b:.2f}×"
ir = kv("instructions.txt") if (out / "instructions.txt").exists() else {}
def mir(key):
    v = ir.get(key)
    return f"{int(v) / 1e6:.1f} M instr." if v and v.isdigit() and int(v) > 0 else ""

empty_frame = need("BM_Floor_EmptyWorld")["wall"] / 60  # one iteration is 60 frames
idle = window["idle_seconds"]
mb = lambda kb: f"{int(kb) / 1024:.1f} MiB"
mss = lambda v: f"{float(v):.2f} ms/s"
gd, gb = start("display", "zindorra"), start("display", "bare")
od, ob = start("offscreen", "zindorra"), start("offscreen", "bare")
ex = lambda kind, who: next((v for k, v in exits.items() if k.startswith(kind) and who in k), 0)
shift_mib = int(window["shift_hwm_kb"]) / 1024
merged = "measured on the merged tree"

# The rows of the goals: figure, now, floor, ratio, goal.
goals = [
    (f"start-up to the first presented frame, Xvfb (median of {runs}, min–max)",
     f"{start_text(gd)}; exit {ex('display', 'zindorra'):.0f} ms", f"{start_text(gb)}; exit {ex('display', 'bare'):.0f} ms",
     ratio(gd and gd[0], gb and gb[0]), "≤ 1.3×"),
    ("start-up, offscreen software",
     f"{start_text(od)}; exit {ex('offscreen', 'zindorra'):.0f} ms; {mir('startup_game')} to the exit",
     f"{start_text(ob)}; {mir('startup_bare')}", ratio(od and od[0], ob and ob[0]), "≤ 1.5×"),
    ("peak memory (VmHWM), start to a finished shift, sound on", mb(window["shift_hwm_kb"]),
     f"{mb(window['bare_hwm_kb'])} bare window", "—", "≤ 60 MiB"),
    ("idle on the title (all threads; main thread)", f"{mss(window['title_cpu'])}; {mss(window['title_main'])}",
     f"{mss(window['loop_cpu'])} (60 fps present loop)",
     ratio(float(window["title_cpu"]), float(window["loop_cpu"])), "≤ 1.2×"),
    ("idle in the lobby (all threads; main thread)", f"{mss(window['lobby_cpu'])}; {mss(window['lobby_main'])}",
     f"{mss(window['bare_cpu'])} (bare window waiting)", "—", "≤ 2 ms/s"),
    ("idle in a paused shift (all threads; main thread)", f"{mss(window['paused_cpu'])}; {mss(window['paused_main'])}",
     f"{mss(window['bare_cpu'])}", "—", "≤ 2 ms/s"),
    ("load all tables (memory / disk)", f"{wall('BM_LoadEveryTable_InMemory')} / {wall('BM_LoadEveryTable')}",
     wall("BM_Floor_Base64AesMd5"),
     f"{ratio(need('BM_LoadEveryTable_InMemory')['wall'], need('BM_Floor_Base64AesMd5')['wall'])} / "
     f"{ratio(need('BM_LoadEveryTable')['wall'], need('BM_Floor_Base64AesMd5')['wall'])}", f"≤ 1.3× ({merged})"),
    ("`Save_Start` wall", wall("BM_Save_Start"), f"{wall('BM_Save_CommitOnly')} (the commit alone)",
     ratio(need("BM_Save_Start")["wall"], need("BM_Save_CommitOnly")["wall"]), f"≤ 1.1× ({merged})"),
]

rows = [
    ("`Save_Start` (record → JSON → AES → Base64 → committed write and backup)",
     f"{wall('BM_Save_Start')} wall, {t(need('BM_Save_Start')['cpu'])} CPU",
     f"{wall('BM_Save_CommitOnly')}; without the commit {wall('BM_Save_WithoutCommit')}; JSON {wall('BM_Save_JsonOnly')}",
     "the commit alone; the same save without it; the JSON alone"),
    ("loading every table (read the bundle, check, decrypt, fill the typed rows)",
     f"{wall('BM_LoadEveryTable')} ({mbs('BM_LoadEveryTable')}); from memory {wall('BM_LoadEveryTable_InMemory')}",
     f"{wall('BM_Floor_Base64AesMd5')} ({mbs('BM_Floor_Base64AesMd5')})", "Base64 + AES + MD5 of the same bytes"),
    ("one language's string table", f"{wall('BM_ParseTable')} ({mbs('BM_ParseTable')})",
     wall("BM_Floor_FindLineEnds"), "one pass finding line ends"),
    ("one string lookup / one composite text", f"{wall('BM_Lookup')} / {wall('BM_CompositeWithThousands')}", "—", ""),
    ("committed 4 KB preference write",
     f"{wall('BM_Prefs_SetString4K_Committed')} wall, {t(need('BM_Prefs_SetString4K_Committed')['cpu'])} CPU",
     wall("BM_Prefs_SetString4K_MemoryOnly"), "the same write into memory"),
    ("title frame, logic", wall("BM_TitleFrame_Logic"), t(empty_frame), "a frame of an empty world"),
    ("title frame, logic and drawing offscreen", f"{wall('BM_TitleFrame_LogicAndDrawing')}; {mir('frame_title')}",
     wall("BM_ClearOnly"), "clearing the 720 × 1280 picture"),
    ("lobby frame, logic and drawing offscreen (instructions only)", mir("frame_lobby") or "—", "—", ""),
    (f"busy shift frame (nine plates, {need('BM_BusyShiftFrame_Logic').get('guests', 0):.0f} guests), logic",
     wall("BM_BusyShiftFrame_Logic"), t(empty_frame), "a frame of an empty world"),
    (f"busy shift frame, logic and drawing offscreen ({need('BM_BusyShiftFrame_LogicAndDrawing').get('drawCommands', 0):.0f} draw commands)",
     f"{wall('BM_BusyShiftFrame_LogicAndDrawing')}; {mir('frame_busy')}", wall("BM_ClearOnly"),
     "clearing the 720 × 1280 picture"),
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
]

print(f"Figures of {machine['date']}, commit {machine['commit']}, {machine['build_type']} build, "
      f"{machine['nproc']} processors, load average {machine['load_before']} before and {machine.get('load_after', '?')} after.")
print()
print("| figure | now | floor | ratio | goal |")
print("|---|---|---|---|---|")
for row in goals:
    print("| " + " | ".join(row) + " |")
print()
print("| figure | game | floor | the floor is |")
print("|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
print()
print(f"Raw outputs: {out}")
PY
