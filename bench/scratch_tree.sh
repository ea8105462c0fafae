# Sourced by the benchmark scripts: the build's program, and a scratch tree laid out like
# the source tree's data (app/ as the working directory, dbase/ and info/ linked beside it)
# in $work, removed when the script ends. TW_SRC names another tree whose data to use.
#   scratch_tree BUILD_DIR      sets src, build, prog and work
. "$(dirname "${BASH_SOURCE[0]}")/../tests/support/scratch_tree.sh"
scratch_tree() {
    src=$(cd "${TW_SRC:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)
    build=$(cd "${1:-build}" && pwd)
    prog="$build/tarnwick"
    [ -x "$prog" ] || { echo "build $prog first"; exit 1; }
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    lay_out_tree "$work" "$src"
}
