#!/usr/bin/env bash
# Runs a Windows program under wine without a display, in the wine prefix
# $VV_WINEPREFIX (made on first use; scripts/build-windows.sh makes a fresh
# one in a temporary folder). Wine's own messages are silenced; the
# program's exit code is passed on.
set -euo pipefail
prefix=${VV_WINEPREFIX:-${WINEPREFIX:-}}
if [ -z "$prefix" ]; then
  echo "wine-run.sh: set VV_WINEPREFIX to the wine prefix to use" >&2
  exit 2
fi
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
# Wine keeps the Recycle Bin as the desktop Trash in XDG_DATA_HOME: one of
# the prefix's own, never the real home's.
export XDG_DATA_HOME=$prefix/xdg-data
unset DISPLAY WAYLAND_DISPLAY
# "--server" starts the prefix's wine server to stay up until "--stop": a
# run of many short test programs then skips its start-up every time.
case ${1:-} in
  --server) exec wineserver -p ;;
  --stop) exec wineserver -k ;;
esac
exec wine "$@"
