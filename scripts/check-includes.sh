#!/usr/bin/env bash
# Fails on any include that points up a layer, or on a core file that
# includes a gui/ header. Layers, bottom up:
#   platform; controls; language; scan; catalogue; results; app and cli.
# A folder may include its own files and those of the layers below it; the two
# front ends (app, cli) never include each other. Files under a gui/ folder
# may include gui/ headers of their own layer or below; no other file may.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
layers=(platform controls language scan catalogue results app cli)
declare -A ranks
for i in "${!layers[@]}"; do ranks[${layers[$i]}]=$i; done
bad=0
# One grep over the tree; each line "src/AREA/...:N:#include "TARGET"...".
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  number=${rest%%:*}
  target=${rest#*\"}; target=${target%%\"*}
  area=${file#src/}; area=${area%%/*}
  to=${target%%/*}
  own=${ranks[$area]:--1}; theirs=${ranks[$to]:--1}
  [ "$own" -ge 0 ] && [ "$theirs" -ge 0 ] || continue
  if [ "$to" != "$area" ] && [ "$theirs" -ge 6 ] && [ "$own" -ge 6 ]; then
    echo "$file:$number: the front end $area includes the other front end's $target" >&2
    bad=1
  elif [ "$theirs" -gt "$own" ]; then
    echo "$file:$number: $area includes $target, a layer above it" >&2
    bad=1
  fi
  if [[ "$file" != */gui/* && "$target" == */gui/* ]]; then
    echo "$file:$number: a core file includes the window's $target" >&2
    bad=1
  fi
done < <(grep -rnE --include='*.cpp' --include='*.h' '^#include "[^"]+"' src | sort)
[ "$bad" = 0 ] && echo "includes point down"
exit "$bad"
