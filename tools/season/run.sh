#!/usr/bin/env bash
# The whole season figure of docs/economy.md: the three 60-day runs, their charts
# and tables.  tools/season/run.sh BUILD_DIR [SEED]
# Writes the CSV to BUILD_DIR/season, the charts to docs/season/, and prints the
# Markdown tables.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR [SEED]}
seed=${2:-1}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
"$build/tools/season/zindorra_season" --days 60 --seed "$seed" --out "$build/season" >&2
"$here/charts.sh" "$build/season" "$root/docs/season" >&2
python3 "$here/tables.py" "$build/season"
