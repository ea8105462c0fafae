# Sourced by the shell tests and benchmarks that run the program on the bundled data.
# lay_out_tree DIR SRC [copy]: a tree like the source's in DIR (made if missing): app/ with
# the shipped configuration and interface file, dbase/ and info/ linked to those of source
# dir SRC (dbase/ copied with "copy", for a run that writes to it).
lay_out_tree() {
    mkdir -p "$1/app"
    cp "$2/data/app/config.kvc" "$2/data/app/tarnwick.inf" "$1/app/"
    if [ "${3:-}" = copy ]; then cp -r "$2/data/dbase" "$1/dbase"; else ln -s "$2/data/dbase" "$1/dbase"; fi
    ln -s "$2/data/info" "$1/info"
}
