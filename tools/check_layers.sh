#!/usr/bin/env bash
# Fails on any #include under SRC (default: src/ beside this script) that reaches across the
# layers or upward: the platform, then the toolkit, then the application's data, views and
# commands, then start-up (src/app/startup.*, main.cpp) at the top. A file may include its
# own part and those below it. Each include is resolved as the compiler does, first from the
# including file's folder (so "../views/x.h" is caught too), then from SRC; an include that
# names no file under SRC (a system or generated header) is no part of any layer.
#
#   check_layers.sh [SRC]     prints FILE:LINE: and the fault for each, exits 1 if any
set -euo pipefail
src=${1:-$(dirname "$0")/../src}
if [ ! -d "$src" ]; then
  echo "check_layers: no folder |$src|" >&2
  exit 2
fi
src=$(cd "$src" && pwd)

# The part of a path relative to SRC into rank (its place from the bottom, - for none) and
# part; set in place, as a subshell for each of some thousand includes would be slow.
part_of() {
  case $1 in
    platform/*) rank=0 part=platform ;;
    toolkit/*) rank=1 part=toolkit ;;
    app/data/*) rank=2 part=data ;;
    app/views/*) rank=3 part=views ;;
    app/commands/*) rank=4 part=commands ;;
    app/*) rank=5 part=start-up ;;
    *) rank=- part=none ;;
  esac
}

# A path relative to SRC, into target, without its "." and ".." steps.
normal() {
  case /$1/ in
    */./* | */../*) target=$(realpath -m -s --relative-to="$src" "$src/$1") ;;
    *) target=$1 ;;
  esac
}

faults=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  part_of "$rel"
  [ "$rank" = - ] && continue
  frank=$rank fpart=$part dir=${rel%/*}
  # Line number and the name included, quoted or in angle brackets.
  while IFS=: read -r line name; do
    target=
    # A quoted name is looked for in the including file's folder first, as the compiler does.
    if [ "${name:0:1}" = '"' ] && [ -f "$src/$dir/${name:1}" ]; then
      normal "$dir/${name:1}"
    elif [ -f "$src/${name:1}" ]; then
      normal "${name:1}"
    fi
    [ -n "$target" ] || continue
    part_of "$target"
    [ "$rank" = - ] && continue
    if [ "$rank" -gt "$frank" ]; then
      echo "$file:$line: $fpart may not include $target ($part)"
      faults=$((faults + 1))
    fi
  done < <(awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*[<"][^">]*/) {
                  s = substr($0, RSTART, RLENGTH); sub(/^[ \t]*#[ \t]*include[ \t]*/, "", s)
                  print FNR ":" s }' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.inc' \) -print0 | sort -z)

if [ "$faults" -gt 0 ]; then
  echo "check_layers: $faults include(s) across the layers" >&2
  exit 1
fi
echo "check_layers: every include under $src keeps to the layers"
