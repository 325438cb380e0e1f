#!/usr/bin/env bash
# Installs the program into a temporary prefix and checks what lands there,
# validates the menu entry and the AppStream data, builds the Debian package,
# checks it with lintian, installs and removes it in a scratch dpkg root, and
# starts the packaged program under Xvfb for a screenshot.
# Usage: scripts/check-install.sh [BUILD_DIR] [SCREENSHOT.png]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-${VV_BUILD_DIR:-$here/build}}")
shot=$(realpath -m "${2:-$build/installed-program.png}")
work=$(mktemp -d "${TMPDIR:-/tmp}/vv-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
app=example.vozevornix.VozeVornix
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "cmake --install into a temporary prefix"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
expected=(
  bin/voze-vornix bin/vv-scan
  share/voze-vornix/Lang/English.lng share/voze-vornix/Lang/Deutsch.lng
  share/voze-vornix/loading.gif share/voze-vornix/Help.html
  share/applications/$app.desktop share/metainfo/$app.metainfo.xml
  share/icons/hicolor/scalable/apps/$app.svg share/icons/hicolor/48x48/apps/$app.png
  share/icons/hicolor/256x256/apps/$app.png
  share/man/man1/voze-vornix.1.gz share/man/man1/vv-scan.1.gz
  share/doc/voze-vornix/copyright
)
for f in "${expected[@]}"; do [ -f "$prefix/$f" ] || fail "not installed: $f"; done
# Programs and read-only data only: nothing outside bin/ and share/, nothing
# anyone but root may change.
stray=$(cd "$prefix" && find . -mindepth 1 -maxdepth 1 ! -name bin ! -name share)
[ -z "$stray" ] || fail "installed outside bin/ and share/: $stray"
[ -z "$(find "$prefix/bin" -type f ! -name voze-vornix ! -name vv-scan)" ] || fail "extra programs in bin/"
[ -z "$(find "$prefix" -perm /022 ! -type l)" ] || fail "group- or world-writable files installed"
for size in 16 22 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png
  got=$(identify -format '%wx%h' "$png") || fail "no icon at $size"
  [ "$got" = "${size}x${size}" ] || fail "icon $png is $got"
done

step "the installed vv-scan finds a junk file"
mkdir -p "$work/tree/sub"; : >"$work/tree/sub/report.old"; : >"$work/tree/keep.txt"
out=$("$prefix/bin/vv-scan" "$work/tree")
[ "$out" = "$work/tree/sub/report.old" ] || fail "vv-scan printed: $out"

step "desktop-file-validate, appstreamcli validate"
desktop-file-validate "$prefix/share/applications/$app.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml"
# The tree check also ties the metainfo to its desktop entry and icon.
appstreamcli validate-tree --no-net "$prefix"

step "cpack -G DEB"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail cpack; }
deb=$(ls "$work"/pkg/voze-vornix_*.deb)
dpkg-deb --field "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation xdg-utils; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

step "lintian"
lintian --fail-on error --display-level '>=warning' "$deb" | tee "$work/lintian.log" \
  || fail "lintian reports errors"

step "install and remove in a scratch dpkg root"
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"; : >"$root/var/lib/dpkg/available"
# The dependencies are checked against this machine below; the scratch root
# holds this one package.
dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless --log=/dev/null \
  -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
[ -x "$root/usr/bin/voze-vornix" ] || fail "package did not install the program"
# Every dependency must be installed here for the start below to mean anything.
dpkg-checkbuilddeps -d "$depends" /dev/null 2>"$work/deps.log" || { cat "$work/deps.log"; fail "unmet Depends: $depends"; }

step "start the packaged program under Xvfb"
home=$work/home; mkdir -p "$home"
(
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
  export QT_QPA_PLATFORM=xcb TMPDIR=$work
  unset QT_SCALE_FACTOR
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$1" & pid=$!
    sleep 9
    kill -0 $pid || { echo "the program ended early"; exit 1; }
    xwininfo -root -tree >"$2/windows.txt"
    import -window root "$3"
    kill $pid; wait $pid 2>/dev/null || true' _ "$root/usr/bin/voze-vornix" "$work" "$shot"
) || fail "the packaged program did not run"
grep -q '"Voze Vornix": ("voze-vornix"' "$work/windows.txt" || { cat "$work/windows.txt"; fail "no main window"; }
if grep -q '"Voze Vornix 2007"' "$work/windows.txt"; then fail "a message box is open (data not found?)"; fi
colours=$(identify -format '%k' "$shot")
[ "$colours" -gt 50 ] || fail "the screenshot is nearly blank ($colours colours)"
# What the program writes goes to the user's data folder, never the package's.
[ -z "$(find "$root/usr" -newer "$root/var/lib/dpkg/status" -type f)" ] || fail "the program wrote into its install folder"
echo "screenshot: $shot"

dpkg --root="$root" --force-not-root --force-script-chrootless --log=/dev/null -r voze-vornix >>"$work/dpkg.log" 2>&1 \
  || { cat "$work/dpkg.log"; fail "dpkg -r"; }
left=$(find "$root" -path "$root/var" -prune -o -type f -print)
[ -z "$left" ] || fail "left behind after removal: $left"
echo "package check passed: $(basename "$deb")"
