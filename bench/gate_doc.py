#!/usr/bin/env python3
"""Writes docs/performance.md from the output of bench/gate.

    bench/gate | tee /tmp/gate.txt
    bench/gate_doc.py /tmp/gate.txt > docs/performance.md

Every figure on the page is a line of the gate's output, with the commit it was
measured at; nothing here is typed by hand. Several outputs may be given (later ones
replace a figure of the same name), so a figure measured again alone keeps its own commit.
"""
import sys

PAGE_HEAD = """# Performance

What the game costs, each figure beside its goal and the commit it was measured at.
This page is written by `bench/gate_doc.py` from the output of `bench/gate`; do not
edit the figures by hand. Run the gate before resolving an issue that touches the
engine, the shift, the lobby or the temple:

```sh
bench/gate | tee /tmp/gate.txt          # builds build/gate (Release) if needed; exit 1 on a miss
bench/gate_doc.py /tmp/gate.txt > docs/performance.md
```

The gate is not part of the test suite: no test asserts a speed or a size.
"""

PAGE_HOW = """
## How the figures are taken

- **Instructions per game second** (deterministic, the machine's load does not move
  them): `bench/bench_gate_frames` under callgrind, collecting only the measured frames
  (client requests around them), ten game seconds of each scene. The busy shift is nine
  plates, the counter kept full and the test cook (`bench/BusyShift.h`) acting every
  quarter second of game time; its instructions are counted with the frames. The title,
  the lobby and the unattended shift are reached by tapping as a player does and then
  left alone (the unattended shift's hearts are kept full so it never ends).
- **Speed beside an empty world**: the same spans natively, the best wall time of five
  runs, against an empty world stepped at the same frame time in the same run.
- **The real program**: `zindorra --headless --driver` under callgrind counting
  `World::Step` only, two sessions that differ only by some seconds of the same
  nine-plate shift (fresh folder, the driver's seed, nobody serving); their difference
  against the same seconds of the same shift stepped in-process.
- **The window** (`bench/window_usage.sh`, its own Xvfb, software rendering,
  `SDL_AUDIODRIVER=dummy`): CPU time of every thread from the scheduler while the screen
  is left alone, and the peak resident memory (VmHWM) of a first start to the lobby and
  on to a shift's results (closed from the pause menu).
- **One save**: `bench_save`, `Save_Start` (record, stored text, one committed upsert)
  against a bare SQLite upsert of a text of the same size (WAL, `synchronous=FULL`),
  the least wall time of nine rounds that take the two in turns (the commit's disk
  flush dominates both; a busy disk only adds to it).
- **Start-up**: `bench_startup`, `zindorra --frames 1` to its first present against a
  bare SDL window that opens, draws one line in the game's face and presents, in turns.
"""


def main(paths):
    figures = {}
    order = []
    notes = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for raw in f:
                line = raw.rstrip("\n")
                if line.startswith("GATE|"):
                    parts = line.split("|")
                    if len(parts) != 6:
                        continue
                    _, name, value, goal, verdict, commit = parts
                    if name not in figures:
                        order.append(name)
                    figures[name] = (value, goal, verdict, commit)
                elif line.startswith("gate: "):
                    notes.append(line[len("gate: "):])
    if not figures:
        sys.exit("gate_doc: no GATE lines in the input")
    out = [PAGE_HEAD, "\n## The figures\n"]
    for n in notes:
        out.append(f"- {n}")
    out.append("")
    out.append("| figure | measured | goal | holds? | commit |")
    out.append("|---|---|---|---|---|")
    for name in order:
        value, goal, verdict, commit = figures[name]
        cell = lambda s: s.replace("|", "\\|")
        out.append(f"| {cell(name)} | {cell(value)} | {cell(goal)} | {verdict} | {commit} |")
    missed = [n for n in order if figures[n][2] != "yes"]
    out.append("")
    out.append(f"{len(order) - len(missed)} of {len(order)} figures hold their goal.")
    out.append(PAGE_HOW)
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: bench/gate_doc.py GATE_OUTPUT...")
    main(sys.argv[1:])
