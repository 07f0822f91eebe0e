#!/usr/bin/env bash
# The path of one served guest through the game's code, from CustomerSystem::Satisfied:
# builds bench_sale_path in its own tree with -finstrument-functions (build/trace),
# taps one guest with full stores, and prints the walk of the calls under Satisfied as
# the files they run in, then the figures:
#   files          the game files the walk enters (the engine under platform/ and the
#                  text, sound and view helpers under presentation/ are libraries, not
#                  counted; a header counts as its .cpp);
#   stays          the walk in call order, one stay per run of calls in one file;
#   back up        calls into a file that is already on the stack below another one
#                  (the walk returning to a file it had left: a part calling its parent);
#   re-entered     files that have a second stay (the walk came back to them after it
#                  had gone on to another file).
# The last two lines are the figures to compare: "files N" and "re-entered N", for the
# shift's walk and for the whole walk.
# Usage: scripts/sale_path.sh [BUILD_DIR]   (JOBS=3 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/trace}
JOBS=${JOBS:-3}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZINDORRA_TESTS=OFF -DZINDORRA_BENCH=ON \
    -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
    -DCMAKE_CXX_FLAGS="-finstrument-functions -finstrument-functions-exclude-file-list=/platform/,/usr/,/bench/,/_deps/" \
    >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS" --target bench_sale_path >/dev/null
BIN=$BUILD/bench/bench_sale_path
[ -x "$BIN" ] || BIN=$(find "$BUILD" -name bench_sale_path -type f | head -1)
TRACE=$(mktemp)
trap 'rm -f "$TRACE" "$TRACE.sym"' EXIT
"$BIN" "$TRACE"
grep '^>' "$TRACE" | awk '{print "0x"$3}' | sort -u > "$TRACE.addr"
addr2line -f -C -e "$BIN" @"$TRACE.addr" > "$TRACE.sym" 2>/dev/null || \
  addr2line -f -C -e "$BIN" $(cat "$TRACE.addr") > "$TRACE.sym"
python3 - "$TRACE" "$TRACE.addr" "$TRACE.sym" "$(pwd)" <<'PY'
import os, re, sys
trace, addrs, syms, root = sys.argv[1:]
addrs = [a.strip() for a in open(addrs)]
lines = open(syms).read().splitlines()
where = {}
for i, a in enumerate(addrs):
    fn, loc = lines[2 * i], lines[2 * i + 1]
    path = loc.split(':')[0]
    path = os.path.relpath(path, root) if path.startswith(root) else path
    where[int(a, 16)] = (fn, path)

def unit(path):
    # A header and its .cpp are one file of the walk.
    return re.sub(r'\.(h|cpp)$', '', path)

def counted(path):
    top = path.split('/')[0]
    return top in ('app', 'grill', 'lobby', 'temple', 'profile', 'data', 'game')

events = []
for line in open(trace):
    if line.startswith('>'):
        _, depth, a = line.split()
        events.append(('>', int(depth), where.get(int(a, 16), ('?', '?'))))
    elif line.startswith('<'):
        events.append(('<', int(line.split()[1]), None))

# The subtree of the first call of CustomerSystem::Satisfied.
start = next(i for i, e in enumerate(events) if e[0] == '>' and 'CustomerSystem::Satisfied' in e[2][0])
base = events[start][1]

def walk(shift_only):
    # shift_only: the shift's own folder (grill/) in full, and of every other layer
    # only the file the shift calls into (what that layer does inside is its own).
    lines, stack, stays, back, seen = [], [], [], [], []
    for kind, depth, info in events[start:]:
        if kind == '<':
            if depth == base: break
            stack.pop()
            continue
        fn, path = info
        f = unit(path) if counted(path) else None
        callers = [s for s in stack if s not in (None, 'inside')]
        if stack and stack[-1] == 'inside':
            stack.append('inside')
            continue
        if shift_only and f is not None and not f.startswith('grill/') and callers:
            # An entry into another layer: counted once, not followed.
            if not stays or stays[-1] != f: stays.append(f)
            if f not in seen: seen.append(f)
            if f in callers and callers[-1] != f: back.append((callers[-1], f, fn))
            lines.append('  ' * (depth - base) + f'{fn}  [{f}]')
            stack.append('inside')
            continue
        if f is not None:
            if f in callers and callers[-1] != f:
                back.append((callers[-1], f, fn))
            if not stays or stays[-1] != f:
                stays.append(f)
            if f not in seen:
                seen.append(f)
            lines.append('  ' * (depth - base) + f'{fn}  [{f}]')
        stack.append(f if f is not None else (callers[-1] if callers else None))
    return lines, seen, stays, back

figures = []
for title, shift_only in (('the shift\'s walk (grill/ in full, one file per other layer entered)', True),
                          ('the whole walk (every game folder)', False)):
    lines, seen, stays, back = walk(shift_only)
    print('== ' + title)
    print('\n'.join(lines))
    print()
    print('files (%d): %s' % (len(seen), ', '.join(seen)))
    print('stays (%d): %s' % (len(stays), ' > '.join(stays)))
    print('back up (%d)%s' % (len(back), ''.join('\n  %s -> %s (%s)' % b for b in back)))
    again = [f for f in seen if stays.count(f) > 1]
    print('re-entered (%d): %s' % (len(again), ', '.join(again)))
    print()
    figures.append((title.split(' (')[0], len(seen), len(again)))
for name, files, again in figures:
    print('%s: files %d, re-entered %d' % (name, files, again))
PY
