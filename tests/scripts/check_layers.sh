#!/usr/bin/env bash
# The layers check (tools/check_layers.sh) on a scratch copy of src/: the copy passes as it
# is, and each include planted across the layers makes it fail, naming the file and line.
# Arguments: source dir, build dir.
set -u
src=$(cd "$1" && pwd)
check="$src/tools/check_layers.sh"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$src/src" "$work/src"

out=$(bash "$check" "$work/src" 2>&1) || fail "the unchanged copy fails: $out"

# File that gets the include (at its line 2), the line planted.
planted=(
  "toolkit/log.cpp|#include \"app/data/config.h\""
  "platform/clock.cpp|#include \"toolkit/log.h\""
  "app/data/metric.cpp|#include \"app/views/progress_window.h\""
  "app/data/stats_db.h|#include \"../views/progress_window.h\""
  "app/views/map_view.cpp|  #  include <app/commands/command_table.h>"
  "app/commands/find_commands.cpp|#include \"app/startup.h\""
)
for entry in "${planted[@]}"; do
  file=${entry%%|*} line=${entry#*|}
  cp "$src/src/$file" "$work/saved"
  sed -i "2i\\$line" "$work/src/$file"
  out=$(bash "$check" "$work/src" 2>&1)
  status=$?
  cp "$work/saved" "$work/src/$file"
  echo "$out"
  [ "$status" = 1 ] || fail "$file with |$line|: status $status, not 1"
  grep -q "^$work/src/$file:2: " <<<"$out" || fail "$file with |$line|: the file and line are not named"
  [ "$(grep -c ':[0-9]*: ' <<<"$out")" = 1 ] || fail "$file with |$line|: other faults named"
done

# Downward includes, and start-up over everything, pass.
sed -i '2i #include "../data/config.h"' "$work/src/app/views/map_view.cpp"
sed -i '2i #include "app/views/map_view.h"' "$work/src/app/commands/find_commands.cpp"
sed -i '2i #include "app/commands/command_table.h"' "$work/src/app/startup.cpp"
out=$(bash "$check" "$work/src" 2>&1) || fail "downward includes are refused: $out"
echo "every planted include was found"
