#!/usr/bin/env bash
# Makes the pictures the metainfo shows (packaging/screenshots) with the game's own
# headless driver: a new player on a fixed clock and seed, in English, at the game's
# canvas size (720 x 1280).
#   screenshots.sh BUILD_DIR [OUT_DIR]     (OUT_DIR defaults to packaging/screenshots)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
game=$(cd "$1" && pwd)/zindorra
out=${2:-$here/packaging/screenshots}
[ -x "$game" ] || { echo "screenshots: no game at $game (build it first)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zindorra-shots-XXXXXX")
trap 'rm -rf "$work"' EXIT

cmds() {
  cat <<JSON
{"cmd":"clock","utc":"2027-01-04T12:00:00Z"}
{"cmd":"seed","value":2027}
{"cmd":"step","seconds":2}
{"cmd":"tap","path":"Canvas/term/board/checkAll"}
{"cmd":"step","seconds":2}
{"cmd":"screenshot","file":"$out/title.png"}
{"cmd":"tap","path":"Canvas/start_Button"}
{"cmd":"step","seconds":2}
{"cmd":"tap","path":"Canvas/PageView/content/page_2/QuestPage/tutoril_Skip_Button"}
{"cmd":"step","seconds":1}
{"cmd":"tap","path":"Canvas/PageView/content/page_2/QuestPage/tutorial_Box"}
{"cmd":"step","seconds":2}
{"cmd":"screenshot","file":"$out/lobby.png"}
{"cmd":"tap","path":"Canvas/TabBar/tab_3"}
{"cmd":"step","seconds":2}
{"cmd":"screenshot","file":"$out/temple.png"}
{"cmd":"tap","path":"Canvas/TabBar/tab_2"}
{"cmd":"step","seconds":1}
{"cmd":"tap","path":"Canvas/start_Button"}
{"cmd":"step","seconds":6}
JSON
  # A few plates laid and turned while the first guests come in.
  for round in 1 2 3 4 5 6; do
    for p in 0 1 2 3; do echo "{\"cmd\":\"tap\",\"path\":\"Canvas/SafeArea/PlateSystem/layouts/layout0/spot$p/Plate$p\"}"; done
    echo '{"cmd":"step","seconds":1.5}'
  done
  cat <<JSON
{"cmd":"screenshot","file":"$out/shift.png"}
{"cmd":"quit"}
JSON
}

cmds | HOME="$work" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" \
  LANGUAGE=en LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy "$game" --driver --data-dir "$work/game" >"$work/answers" ||
  { cat "$work/answers" >&2; echo "screenshots: the game ended badly" >&2; exit 1; }
if grep -q '"ok":false' "$work/answers"; then
  grep '"ok":false' "$work/answers" >&2
  echo "screenshots: a step of the walk failed (the screens have changed?)" >&2
  exit 1
fi
for f in $(sed -n 's/^\([^#][^ ]*\.png\) = .*/\1/p' "$here/packaging/screenshots/captions.txt"); do
  [ -s "$out/$f" ] || { echo "screenshots: $f was not made" >&2; exit 1; }
done
echo "screenshots: made $(ls "$out"/*.png | wc -l) pictures in $out"
