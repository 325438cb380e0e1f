#!/usr/bin/env bash
# Renders the main window's pages under Xvfb (the real X platform) into
# docs/screenshots/: welcome, drives, status, scan, result, settings, chooser, about
# and the language chooser (English at the top, each other language in its own folder),
# and the totals with the undo offer, the row menu and the age filter.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VV_BUILD_DIR:-$here/build}
"$here/scripts/build.sh" >/dev/null
mkdir -p "$here/docs/screenshots"
QT_QPA_PLATFORM=xcb VV_SHOTS="$here/docs/screenshots" \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/test_app" --gtest_filter='MainWindow.RendersEveryPageInEveryLanguage:Findings.RendersTheAdditions'
ls "$here/docs/screenshots"
