#!/usr/bin/env bash
# Writes the manual page tarnwick(1) on standard output, made from `tarnwick --help`: the
# first line after the usage is the description, "Options:" lists the options, "Files:"
# becomes FILES; "This run:" describes only the run that printed it and is left out.
#
#   make_manpage.sh PROGRAM VERSION > tarnwick.1
set -euo pipefail
program=$1 version=$2
help=$(cd / && env -u XDG_DATA_HOME "$program" --help)

awk -v version="$version" '
function roff(s) {
    gsub(/\\/, "\\e", s)
    gsub(/-/, "\\-", s)
    sub(/^[.'\'']/, "\\\\&&", s)
    return s
}
NR == 1 { next }  # the usage line: SYNOPSIS says it
NR == 2 {
    print ".TH TARNWICK 1 \"\" \"tarnwick " version "\" \"User Commands\""
    print ".SH NAME"
    name = tolower(substr($0, 1, 1)) substr($0, 2); sub(/\.$/, "", name)
    print "tarnwick \\- " roff(name)
    print ".SH SYNOPSIS"
    print ".B tarnwick"
    print "[\\fIOPTION\\fR]..."
    print ".SH DESCRIPTION"
    print roff($0)
    next
}
/^Options:/ { section = "options"; print ".SH OPTIONS"; next }
/^Files:/ { section = "files"; print ".SH FILES"; next }
/^This run:/ { section = "skip"; next }
/^$/ { next }
section == "options" {
    # "  --name VALUE   text": the name and its value name, then the text after a gap.
    line = $0
    sub(/^ +/, "", line)
    n = match(line, /  +/)
    left = substr(line, 1, n - 1); text = substr(line, n + RLENGTH)
    split(left, w, " ")
    print ".TP"
    print "\\fB" roff(w[1]) "\\fR" (w[2] != "" ? " \\fI" roff(w[2]) "\\fR" : "")
    print roff(text)
    next
}
section == "files" { line = $0; sub(/^ +/, "", line); print roff(line) }
' <<<"$help"
