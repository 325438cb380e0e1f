#!/usr/bin/env bash
# Installs what is missing, builds, and starts Voze Vornix.
# Without a display (no $DISPLAY / $WAYLAND_DISPLAY) it runs under xvfb-run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/deps.sh"
"$here/scripts/build.sh"
exe=${VV_BUILD_DIR:-$here/build}/bin/voze-vornix
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "$@"
fi
exec "$exe" "$@"
