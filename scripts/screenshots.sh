#!/usr/bin/env bash
# Renders the main window's pages under Xvfb (the real X platform) into
# docs/screenshots/: welcome, drives, status, scan, result, settings, chooser, about
# and the language chooser (English at the top, each other language in its own folder),
# and the totals with the undo offer, the row menu, the age filter, the "Result" page
# after a removal in every language, what each type frees, the type list with
# this system's own types, and the scan of one folder (its page of scan
# choices also into data/ for the help page).
# Usage: scripts/screenshots.sh [SCALE]  (SCALE other than 1: into
# docs/screenshots/scale-SCALE/, drawn with QT_SCALE_FACTOR=SCALE)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VV_BUILD_DIR:-$here/build}
scale=${1:-1}
out=$here/docs/screenshots
[ "$scale" = 1 ] || out=$out/scale-$scale
"$here/scripts/build.sh" >/dev/null
mkdir -p "$out"
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale VV_SHOTS="$out" \
  xvfb-run -a -s "-screen 0 2048x1600x24" "$build/test_app" \
  --gtest_filter='MainWindow.RendersEveryPageInEveryLanguage:Findings.RendersTheAdditions:Findings.RendersTheResultPageInEveryLanguage:Findings.OneFolderIsScannedTheWayTheDocumentsTellIt:Findings.TheSummarySaysWhatEachTypeFreesAndFollowsTicksAndRemovals'
# The help page shows the choice of scan too; it is shipped with the data.
[ "$scale" = 1 ] && cp "$out/scan-one-folder.png" "$here/data/scan-one-folder.png"
ls "$out"
