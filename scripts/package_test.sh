#!/usr/bin/env bash
# Builds the .deb from a build tree, runs lintian on it (no error or warning may
# stand), installs it into a scratch root with dpkg, checks the desktop files, the
# manual page and the package's fields, and runs the installed game from there: its
# version and a headless picture drawn from the installed resources only. Then the
# same tree installed with `cmake --install` to a prefix of its own runs as well.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zindorra-deb-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }
setting() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack could not make the package"; }
deb=$(ls "$scratch"/pkg/*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack made no .deb"

# Debian's own checks. lintian comes from scripts/setup.sh.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup.sh installs it)"
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
  { grep -v 'root privileges' "$scratch/lintian.log" >&2; fail "lintian found errors or warnings, or could not run (above)"; }
# The program is hardened as Debian builds it: its notes on that would be only "info".
# (A sanitizer build brings its own checks instead and is never shipped.)
if [ "$(setting ZINDORRA_SANITIZE)" != "ON" ] && grep -E 'hardening-' "$scratch/lintian.log" >&2; then
  fail "the program lacks hardening (above)"
fi

# The fields: libraries as the program links them (so libdbus-1-3 is there because the
# program needs it), the faces it loads, and the maintainer and page the build set.
depends=$(dpkg-deb -f "$deb" Depends)
for p in libdbus-1-3 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libnettle8 libsqlite3-0 fonts-noto-cjk; do
  case ", $depends," in *", $p"[\ ,]*) ;; *) fail "the package does not depend on $p (Depends: $depends)";; esac
done
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$(setting ZINDORRA_MAINTAINER)" ] ||
  fail "Maintainer is '$(dpkg-deb -f "$deb" Maintainer)', the build set '$(setting ZINDORRA_MAINTAINER)'"
[ "$(dpkg-deb -f "$deb" Homepage)" = "$(setting ZINDORRA_HOMEPAGE)" ] ||
  fail "Homepage is '$(dpkg-deb -f "$deb" Homepage)', the build set '$(setting ZINDORRA_HOMEPAGE)'"

root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
# The scratch root has none of the dependencies installed: the host has them.
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log" >&2; fail "dpkg could not install the package"; }
grep -q '^Status: install ok installed' "$root/var/lib/dpkg/status" || fail "dpkg did not record the install"

game="$root/usr/games/zindorra"
[ -x "$game" ] || fail "no usr/games/zindorra in the package"
[ ! -e "$root/usr/bin/zindorra" ] || fail "the game is in usr/bin as well"
[ -f "$root/usr/share/games/zindorra/Scenes/Title.json" ] || fail "no resources under usr/share/games/zindorra"
for s in 16 32 48 64 128 256; do
  [ -s "$root/usr/share/icons/hicolor/${s}x${s}/apps/org.zindorra.Zindorra.png" ] || fail "no ${s}x${s} icon"
done
[ -s "$root/usr/share/icons/hicolor/scalable/apps/org.zindorra.Zindorra.svg" ] || fail "no scalable icon"
desktop="$root/usr/share/applications/org.zindorra.Zindorra.desktop"
desktop-file-validate "$desktop"
grep -qx 'Exec=/usr/games/zindorra' "$desktop" || fail "the desktop entry does not start /usr/games/zindorra: $(grep ^Exec "$desktop")"
# Every language of the game names and describes it on the desktop.
for l in de es id ja ko zh_CN zh_TW; do
  for k in Name Comment Keywords; do
    grep -q "^$k\[$l\]=." "$desktop" || fail "the desktop entry has no $k[$l]"
  done
done
metainfo="$root/usr/share/metainfo/org.zindorra.Zindorra.metainfo.xml"
appstreamcli validate --no-net --pedantic --explain "$metainfo" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log" >&2; fail "the metainfo does not validate"; }
# The AppStream of this Debian reads the developer's name only from <developer_name>.
if grep -q 'unknown-tag' "$scratch/appstream.log"; then cat "$scratch/appstream.log" >&2; fail "AppStream does not know a tag"; fi
grep -q '<developer_name>[^<]' "$metainfo" || fail "the metainfo names no developer"
for l in de es id ja ko zh_CN zh_TW; do
  for k in name summary p keyword; do
    grep -q "<$k xml:lang=\"$l\">" "$metainfo" || fail "the metainfo has no $k in $l"
  done
done
grep -q '<release version="[^"]*" date="[^"]*">' "$metainfo" && grep -q '<release .*>' "$metainfo" &&
  sed -n '/<release /,/<\/release>/p' "$metainfo" | grep -q '<li>' || fail "the release has no notes"

# A build that gives the game's page and where its pictures are published lists both;
# the pictures are the ones the game's own screenshot script makes, at its canvas size.
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
cmake -DIN="$src/packaging/zindorra.metainfo.xml.in" -DOUT="$scratch/full.metainfo.xml" \
  -DCAPTIONS="$src/packaging/screenshots/captions.txt" -DZINDORRA_APP_ID=org.zindorra.Zindorra \
  -DPROJECT_VERSION="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" \
  -DZINDORRA_HOMEPAGE=https://zindorra.test/ -DZINDORRA_SCREENSHOT_URL=https://zindorra.test/shots/ \
  -P "$src/packaging/Metainfo.cmake"
appstreamcli validate --no-net --explain "$scratch/full.metainfo.xml" >"$scratch/appstream-full.log" 2>&1 ||
  { cat "$scratch/appstream-full.log" >&2; fail "the metainfo with its addresses does not validate"; }
grep -q '<url type="homepage">https://zindorra.test/</url>' "$scratch/full.metainfo.xml" || fail "no homepage in the metainfo"
"$src/scripts/screenshots.sh" "$build" "$scratch/shots" >"$scratch/shots.log" 2>&1 ||
  { cat "$scratch/shots.log" >&2; fail "the screenshot script failed"; }
shots=$(grep -o 'https://zindorra.test/shots/[^<]*' "$scratch/full.metainfo.xml")
[ -n "$shots" ] || fail "the metainfo lists no screenshots"
for url in $shots; do
  f=${url##*/}
  for png in "$src/packaging/screenshots/$f" "$scratch/shots/$f"; do
    [ -s "$png" ] || fail "no picture $png"
    # The PNG header holds width and height as big-endian numbers at bytes 16 to 23.
    [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "000002d000000500" ] || fail "$png is not 720 x 1280"
  done
done

# The manual page documents every option --help lists, and the files the game keeps.
man="$root/usr/share/man/man6/zindorra.6.gz"
[ -s "$man" ] || fail "no manual page zindorra.6"
mantext=$(zcat "$man" | sed 's/\\-/-/g')
for flag in $("$game" --help | grep -oE '^  --[a-z-]+'); do
  grep -qe "$flag" <<<"$mantext" || fail "the manual page does not mention $flag"
done
for f in prefs.sqlite3 zindorra.lock zindorra.log window.cfg /usr/share/games/zindorra; do
  grep -qF "$f" <<<"$mantext" || fail "the manual page does not mention $f"
done
# The changelog's newest entry is this version.
version=$("$game" --version)
[[ "$version" == zindorra\ * ]] || fail "--version said: $version"
top=$(zcat "$root/usr/share/doc/zindorra/changelog.gz" | head -n1)
[[ "$top" == "zindorra (${version#zindorra }) "* ]] || fail "the changelog starts with '$top', the game is $version"

# Runs the game found at $1 headless and checks that it drew from the resources in $2 only.
run_headless() {
  local home="$scratch/home-$3"
  mkdir -p "$home"
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" XDG_CONFIG_HOME="$home/config" \
    SDL_AUDIODRIVER=dummy "$1" --headless --frames 60 --screenshot "$scratch/$3.png" 2>"$scratch/$3.log" ||
    { cat "$scratch/$3.log" >&2; fail "the game in $3 did not run headless"; }
  [ "$(stat -c %s "$scratch/$3.png")" -gt 10000 ] || fail "the game in $3 drew an (almost) empty picture"
  grep -q "resources: $2\$" "$scratch/$3.log" ||
    { grep resources: "$scratch/$3.log" >&2 || true; fail "the game in $3 did not take its installed resources only"; }
}
run_headless "$game" "$root/usr/share/games/zindorra" package

# Installed to a prefix of one's own, and the prefix moved: it finds its resources beside it.
cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install to a prefix failed"; }
mv "$scratch/prefix" "$scratch/moved"
run_headless "$scratch/moved/games/zindorra" "$scratch/moved/share/games/zindorra" prefix
echo "package_test: $(basename "$deb") is lintian clean, installs and runs ($version)"
