#!/usr/bin/env bash
# Draws the season's charts from the simulator's CSV (gnuplot, from scripts/setup.sh):
#   tools/season/charts.sh SEASON_DIR OUT_DIR
# One PNG per figure, one line per player model, days along the bottom.
set -euo pipefail
in=${1:?usage: charts.sh SEASON_DIR OUT_DIR}
out=${2:?usage: charts.sh SEASON_DIR OUT_DIR}
mkdir -p "$out"
command -v gnuplot >/dev/null || { echo "charts.sh: gnuplot is missing (scripts/setup.sh installs it)" >&2; exit 1; }

# Columns of <model>_days.csv by name.
col() { head -1 "$in/casual_days.csv" | tr ',' '\n' | grep -nx "$1" | cut -d: -f1; }

# chart FILE TITLE YLABEL COLUMN [log]
chart() {
  local file=$1 title=$2 ylabel=$3 c
  c=$(col "$4")
  local scale=""
  [ "${5:-}" = log ] && scale="set logscale y"
  gnuplot <<EOF
set terminal pngcairo size 760,420 font "DejaVu Sans,10"
set output "$out/$file"
set datafile separator ","
set key top left
set grid
set title "$title"
set xlabel "day"
set ylabel "$ylabel"
$scale
plot "$in/casual_days.csv" every ::1 using 2:$c with lines lw 2 title "casual (5 shifts a day)", \
     "$in/regular_days.csv" every ::1 using 2:$c with lines lw 2 title "regular (10)", \
     "$in/keen_days.csv" every ::1 using 2:$c with lines lw 2 title "keen (20)"
EOF
}

chart season_money.png "Coins held after the day's last visit" "coins" money log
chart season_rubies.png "Rubies held after the day's last visit" "rubies" rubies
chart season_quest.png "Quest reached" "quest" quest
chart season_shift_length.png "Mean shift length" "seconds" shift_mean_s
chart season_shift_max.png "Longest shift of the day" "seconds" shift_max_s
chart season_grill.png "Grill level (plates = 4 + level)" "level" grill
chart season_units.png "Temple units built" "units" units_built
chart season_unit_levels.png "Temple unit levels (sum of twenty)" "levels" unit_levels
chart season_takings.png "Takings per shift (mean of the day)" "coins" takings_mean log
chart season_kitchen.png "Kitchen level (the ruby upgrade the others need)" "level" kitchen
echo "charts written to $out"
