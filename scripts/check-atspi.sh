#!/usr/bin/env bash
# The accessibility tests that need a real screen-reader bridge: the program
# runs on a private X server (Xvfb) inside a private D-Bus session with its
# own accessibility bus (at-spi2-core), Qt's AT-SPI bridge switched on, and
# the tree is read from outside over AT-SPI (tests/app/atspi_dump.py).
#
# Usage: check-atspi.sh BUILD_DIR
# Exit 0: every test ran and passed. 77: skipped (the reason is printed),
# where this machine cannot start the buses. Anything else: a failure.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

skip() {
  echo "SKIPPED: $*"
  exit 77
}

if [ "${1:-}" = --inside ]; then
  build=$2
  # Starting the accessibility bus by asking for its address also registers
  # its name, which Qt waits for before it switches its bridge on.
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null 2>&1 ||
    skip "the accessibility bus (org.a11y.Bus) could not be started in the private session"
  log=$(mktemp)
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$build/test_app" --gtest_filter='ListAccess.*' >"$log" 2>&1
  rc=$?
  cat "$log"
  # A test that skipped here did not run: the bridge was not on.
  if grep -q '^\[  SKIPPED \]' "$log"; then
    rm -f "$log"
    echo "FAILED: a test skipped although the bridge should be on"
    exit 1
  fi
  rm -f "$log"
  exit $rc
fi

build=${1:?usage: check-atspi.sh BUILD_DIR}
for tool in dbus-run-session dbus-daemon xvfb-run gdbus; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/deps.sh installs it)"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed (scripts/deps.sh installs it)"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
  2>/dev/null || skip "python3-gi with gir1.2-atspi-2.0 is not installed (scripts/deps.sh installs it)"
[ -x "$build/test_app" ] || { echo "no $build/test_app"; exit 1; }

# Nothing of the machine's own sessions leaks in: a fresh session bus, no
# accessibility bus address from outside, a fresh X display.
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS DISPLAY
dbus-run-session -- true 2>/dev/null || skip "a private D-Bus session cannot be started here"
timeout 120 dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$here/scripts/check-atspi.sh" --inside "$build"
rc=$?
[ $rc -eq 124 ] && echo "FAILED: timed out"
exit $rc
