#!/usr/bin/env bash
# Runs a test program as an unprivileged user, for tests of permission checks
# that root passes by nature (an unreadable folder, a read-only folder).
# As a normal user the program simply runs. As root it runs as nobody
# (uid/gid 65534, no groups, no capabilities) through setpriv, from a private
# copy in a fresh temporary folder, so that a build tree under /root is no
# obstacle. Exit code 77 (skipped) with the reason when that cannot be done.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [ARG...]" >&2; exit 2; }
if [ "$(id -u)" -ne 0 ]; then exec "$@"; fi

skip() { echo "SKIP: $*"; exit 77; }
command -v setpriv >/dev/null || skip "setpriv is not installed"
uid=65534
work=$(mktemp -d "${TMPDIR:-/tmp}/vv-unprivileged-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$1" "$work/program"
chmod 755 "$work/program"
mkdir -m 700 "$work/home"
chown "$uid:$uid" "$work/home"
shift
setpriv --reuid="$uid" --regid="$uid" --clear-groups --inh-caps=-all true 2>/dev/null ||
  skip "setpriv cannot switch to uid $uid here"
# The program must be reachable by that user: a TMPDIR under a closed folder is not.
setpriv --reuid="$uid" --regid="$uid" --clear-groups test -x "$work/program" ||
  skip "uid $uid cannot reach $work"
set +e
setpriv --reuid="$uid" --regid="$uid" --clear-groups --inh-caps=-all \
  env HOME="$work/home" TMPDIR="$work/home" XDG_RUNTIME_DIR="$work/home" "$work/program" "$@"
rc=$?
set -e
exit $rc
