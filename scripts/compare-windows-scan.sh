#!/usr/bin/env bash
# vv-scan.exe under wine and the Linux vv-scan over the same tree, package
# protection off: the same findings (paths taken relative to the start
# folder, in sorted order), the same dry-run totals, the same exit codes.
# The tree has junk of many types at several depths, names in several
# scripts, ".pf" files in and out of a Prefetch folder, a name the user's
# exceptions keep, and links out of the tree (to a folder of junk and to a
# junk file).
#   compare-windows-scan.sh LINUX_VV_SCAN WINDOWS_VV_SCAN_EXE
set -euo pipefail
linux=${1:?usage: compare-windows-scan.sh LINUX_VV_SCAN WINDOWS_VV_SCAN_EXE}
windows=${2:?usage: compare-windows-scan.sh LINUX_VV_SCAN WINDOWS_VV_SCAN_EXE}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -n "${VV_WINEPREFIX:-}" ] || export VV_WINEPREFIX=$work/prefix

tree=$work/tree
mkdir -p "$tree/a/b/c" "$tree/Prefetch" "$tree/docs" "$tree/Ελληνικά/日本" "$work/outside"
for f in x.tmp a/y.TMP a/b/~WRL0003.tmp a/b/c/scandisk.chk a/b/c/help.GID docs/~\$report.doc \
         docs/report.doc docs/notes.txt docs/keepme.tmp Prefetch/APP.EXE-1234.pf stray.pf \
         "Ελληνικά/αρχείο.tmp" "Ελληνικά/日本/記録.chk" "Ελληνικά/日本/file.bak" old.old a/b/c/mscreate.dir; do
  printf 'junk %s\n' "$f" >"$tree/$f"
done
: >"$work/outside/far.tmp"
ln -s ../outside "$tree/a/out"
ln -s ../outside/far.tmp "$tree/link.tmp"

# The user's exceptions, in each program's own folder for its lists: next
# to a Linux vv-scan run from its build folder, in %APPDATA% under wine.
home=$work/home
mkdir -p "$home" "$work/linux-app"
cp "$linux" "$work/linux-app/vv-scan"
printf 'keepme\r\n' >"$work/linux-app/exp.ini"
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache
"$here/wine-run.sh" "$windows" --version >/dev/null  # makes the prefix
appdata=$VV_WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/voze-vornix
mkdir -p "$appdata"
printf 'keepme\r\n' >"$appdata/exp.ini"

status=0
compare() {
  local what=$1
  shift
  local rcl=0 rcw=0
  "$work/linux-app/vv-scan" --no-package-protection "$@" "$tree" >"$work/linux.out" 2>"$work/linux.err" || rcl=$?
  "$here/wine-run.sh" "$windows" "$@" "Z:$tree" >"$work/windows.out" 2>"$work/windows.err" || rcw=$?
  sed "s|^$tree|TREE|" "$work/linux.out" | sort >"$work/linux.sorted"
  sed "s|^Z:$tree|TREE|" "$work/windows.out" | sort >"$work/windows.sorted"
  if ! diff -u "$work/linux.sorted" "$work/windows.sorted" || [ "$rcl" != "$rcw" ]; then
    echo "DIFFERENT: $what (exit $rcl on Linux, $rcw under wine)"
    cat "$work/linux.err" "$work/windows.err"
    status=1
  else
    echo "same: $what ($(wc -l <"$work/linux.sorted") lines, exit $rcl)"
  fi
}
compare "default selection" --no-user-lists
compare "every pattern given" --no-user-lists --filter '*.tmp|*.chk|*.gid|~*.*|*.pf|*.old|*.bak|mscreate.dir'
compare "with the exceptions list" --filter '*.tmp|*.chk|*.pf|~*.*'
compare "dry-run totals" --no-user-lists --filter '*.tmp|*.chk|*.gid' --delete --dry-run
[ -e "$work/outside/far.tmp" ] || { echo "a file outside the tree went"; status=1; }
exit $status
