#!/usr/bin/env bash
# The link fixture of the Windows tests, made from the Linux side (wine
# makes no link of its own: CreateSymbolicLinkW reports success and makes
# nothing, a junction is refused): DIR/tree holds junk, a link to the folder
# DIR/outside (junk the walk must never reach) and a matching link to a
# file there (a finding itself; deleting it removes only the link).
set -euo pipefail
dir=${1:?usage: make-link-fixture.sh DIR}
rm -rf "$dir"
mkdir -p "$dir/tree/sub" "$dir/outside"
: >"$dir/tree/inside.tmp"
: >"$dir/tree/sub/deep.tmp"
: >"$dir/outside/o.tmp"
: >"$dir/outside/far.tmp"
ln -s ../outside "$dir/tree/out"
ln -s ../outside/o.tmp "$dir/tree/file.tmp"
