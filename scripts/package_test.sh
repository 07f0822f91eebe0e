#!/usr/bin/env bash
# Builds the .deb from a build tree, installs it into a scratch root with dpkg, checks
# the desktop files, and runs the installed game from there: its version and a
# headless picture drawn from the installed resources only.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zindorra-deb-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack could not make the package"; }
deb=$(ls "$scratch"/pkg/*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack made no .deb"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libssl3 libsqlite3-0 fonts-noto-cjk; do
  case ", $depends," in *", $p"[\ ,]*) ;; *) fail "the package does not depend on $p (Depends: $depends)";; esac
done

root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
# The scratch root has none of the dependencies installed: the host has them.
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log" >&2; fail "dpkg could not install the package"; }
grep -q '^Status: install ok installed' "$root/var/lib/dpkg/status" || fail "dpkg did not record the install"

game="$root/usr/bin/zindorra"
[ -x "$game" ] || fail "no usr/bin/zindorra in the package"
[ -f "$root/usr/share/zindorra/Scenes/Title.json" ] || fail "no resources under usr/share/zindorra"
for s in 16 32 48 64 128 256; do
  [ -s "$root/usr/share/icons/hicolor/${s}x${s}/apps/org.zindorra.Zindorra.png" ] || fail "no ${s}x${s} icon"
done
[ -s "$root/usr/share/icons/hicolor/scalable/apps/org.zindorra.Zindorra.svg" ] || fail "no scalable icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/org.zindorra.Zindorra.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$root/usr/share/metainfo/org.zindorra.Zindorra.metainfo.xml" \
    >"$scratch/appstream.log" 2>&1 || { cat "$scratch/appstream.log" >&2; fail "the metainfo does not validate"; }
fi

version=$("$game" --version)
[[ "$version" == zindorra\ * ]] || fail "--version said: $version"

home="$scratch/home"
mkdir -p "$home"
HOME="$home" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" XDG_CONFIG_HOME="$home/config" \
  SDL_AUDIODRIVER=dummy "$game" --headless --frames 60 --screenshot "$scratch/title.png" 2>"$scratch/run.log" ||
  { cat "$scratch/run.log" >&2; fail "the installed game did not run headless"; }
[ "$(stat -c %s "$scratch/title.png")" -gt 10000 ] || fail "the installed game drew an (almost) empty picture"
# Its resources came from the scratch root, not from the build tree.
grep -q "resources: $root/usr/share/zindorra\$" "$scratch/run.log" ||
  { grep resources: "$scratch/run.log" >&2 || true; fail "the installed game did not take its installed resources only"; }
echo "package_test: $(basename "$deb") installs and runs ($version)"
