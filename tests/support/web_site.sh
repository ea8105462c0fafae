#!/usr/bin/env bash
# Run by CTest before the browser tests: brings the web site they open (as web_test.sh finds
# it) up to date with the sources and data/, so that a change made since the last make is
# in it. Without a configured browser build there is nothing to update (they skip).
# Arguments: source dir.
set -u
site=${TW_WEB_SITE:-$1/build-web/site}
tree=$(dirname "$site")
[ -f "$tree/CMakeCache.txt" ] || { echo "no browser build in $tree"; exit 0; }
# Debian's emcc finds its JavaScript modules there (as in the Makefile).
NODE_PATH=/usr/share/nodejs cmake --build "$tree" --target site
