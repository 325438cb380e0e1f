#!/bin/bash
# Makes a realistic user home in FOLDER: a git checkout with its sources,
# tracked test fixtures named *.err and tracked *.bak files, a password
# database with its backup, data files with the catalogue's extensions
# (*.spc, *.fts, *.ms, a *.dmp export), a private key's backup, documents;
# and the junk such a home holds: editor backups and swap files, core dumps
# (one of valgrind), a thumbnail cache, application caches, partial
# downloads, untracked build output. Writes FOLDER.keep and FOLDER.junk: the
# paths (relative to FOLDER) a scan must never list, and those a default
# scan must list.
#   bench/make_fixture_home.sh FOLDER
set -euo pipefail
H=${1:?usage: make_fixture_home.sh FOLDER}
mkdir -p "$H"
KEEP="$H.keep" JUNK="$H.junk"
: >"$KEEP"
: >"$JUNK"
keep() { echo "$1" >>"$KEEP"; }
junk() { echo "$1" >>"$JUNK"; }
put() { mkdir -p "$(dirname "$H/$1")"; printf '%b' "$2" >"$H/$1"; }
aged() { touch -d "$2 days ago" "$H/$1"; }
# An ELF core dump's header (64-bit, little endian, e_type 4), then SIZE bytes.
core() {
    mkdir -p "$(dirname "$H/$1")"
    printf '\177ELF\002\001\001\000\000\000\000\000\000\000\000\000\004\000\076\000' >"$H/$1"
    truncate -s "$2" "$H/$1"
}

# A git checkout: sources, tracked fixtures that look like junk, untracked output.
P=src/project
for i in $(seq 1 120); do put "$P/lib/mod$i.c" "int f$i(void) { return $i; }\n"; done
for i in $(seq 1 30); do put "$P/tests/expected/case$i.err" "error: case $i\n"; keep "$P/tests/expected/case$i.err"; done
put "$P/config/defaults.ini.bak" "[old]\n"; keep "$P/config/defaults.ini.bak"
put "$P/config/defaults.ini" "[new]\n"
put "$P/docs/schema.old" "old schema\n"; keep "$P/docs/schema.old"
git -C "$H/$P" init -q
git -C "$H/$P" -c user.name=bench -c user.email=bench@example.org add .
git -C "$H/$P" -c user.name=bench -c user.email=bench@example.org commit -q -m fixture
for i in $(seq 1 8); do put "$P/build/run$i.err" "build log $i\n"; junk "$P/build/run$i.err"; done
put "$P/lib/mod1.c~" "int f1(void) { return 0; }\n"; junk "$P/lib/mod1.c~"
put "$P/lib/.mod2.c.swp" "b0VIM swap\n"; junk "$P/lib/.mod2.c.swp"
core "$P/core" 16777216; junk "$P/core"
core "$P/tests/vgcore.31337" 2097152; junk "$P/tests/vgcore.31337"
# A program that happens to be called core.1: not a dump.
put "$P/tools/core.1" '\177ELF\002\001\001\000\000\000\000\000\000\000\000\000\002\000\076\000'; keep "$P/tools/core.1"

# What the user keeps, whatever the catalogue's extensions say.
put "Documents/Passwords.kdbx" '\003\331\242\232\147\373\113\265'
put "Documents/Passwords.kdbx.old" '\003\331\242\232\147\373\113\265'; keep "Documents/Passwords.kdbx.old"
put ".ssh/id_rsa" "-----BEGIN OPENSSH PRIVATE KEY-----\n"
put ".ssh/id_rsa.bak" "-----BEGIN OPENSSH PRIVATE KEY-----\n"; keep ".ssh/id_rsa.bak"
for i in 1 2 3; do
    put "Data/spectra/sample$i.spc" '\000K\000\000\000\000\000\000'; keep "Data/spectra/sample$i.spc"
    put "Data/sky/field$i.fts" "SIMPLE  =                    T / conforms to FITS\n"; keep "Data/sky/field$i.fts"
    put "Data/runs/run$i.ms" '\211HDF\r\n\032\n\000'; keep "Data/runs/run$i.ms"
done
put "Data/shop.dmp" "-- MySQL dump 10.13  Distrib 8.0\n"; keep "Data/shop.dmp"
for i in $(seq 1 40); do put "Documents/letter$i.txt" "Dear $i,\n"; done
put "Documents/letter1.txt~" "Dear 0,\n"; junk "Documents/letter1.txt~"
put "Documents/#letter2.txt#" "autosave\n"; junk "Documents/#letter2.txt#"
# A backup whose original is gone: listed (the only copy), never lost to --delete.
put "Documents/draft.txt~" "the only copy\n"; junk "Documents/draft.txt~"

# Caches: thumbnails (on by default), other application caches (off).
for i in $(seq 1 60); do put ".cache/thumbnails/normal/$(printf '%032x' $i).png" "PNG$i"; junk ".cache/thumbnails/normal/$(printf '%032x' $i).png"; done
for i in $(seq 1 5); do put ".cache/thumbnails/large/$(printf '%032x' $i).png" "PNG$i"; junk ".cache/thumbnails/large/$(printf '%032x' $i).png"; done
put "Pictures/thumbnails/holiday.png" "PNG"; keep "Pictures/thumbnails/holiday.png"
for i in $(seq 1 30); do put ".cache/pip/http/$i" "cache $i"; done

# Downloads: finished ones, a partial one left for days, one still growing.
put "Downloads/debian.iso" "iso"
put "Downloads/film.mkv.part" "part"; aged "Downloads/film.mkv.part" 3; junk "Downloads/film.mkv.part"
put "Downloads/tool.tar.gz.crdownload" "part"; aged "Downloads/tool.tar.gz.crdownload" 5; junk "Downloads/tool.tar.gz.crdownload"
put "Downloads/now.iso.part" "growing"; keep "Downloads/now.iso.part"

# Python bytecode (off by default) and an old Trash entry (off by default).
put "$P/pkg/__pycache__/mod.cpython-311.pyc" "pyc"
put ".local/share/Trash/files/old-notes.txt" "old"
put ".local/share/Trash/info/old-notes.txt.trashinfo" "[Trash Info]\nPath=$H/old-notes.txt\nDeletionDate=2020-01-01T10:00:00\n"
