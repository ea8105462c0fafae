// The program's start-up: the command line, the data steps of the start-up order, and
// the summary of `tarnwick --check-data`.
#pragma once

#include "app/data/csv_import.h"

#include <cstdio>

struct CommandLine {
    bool check_data = false;
    bool import = false;   // --import FILE: import a CSV file as a subject, then exit
    ImportOptions import_options;
};

// Reads the options into cl. -1: go on; otherwise the program exits with that status
// (0 after --help or --version, 2 after an unknown option or options that do not go
// together, with the usage on stderr).
int parse_command_line(int argc, char **argv, CommandLine *cl);

// Start-up steps 1 to 4: Home emptied, configuration, data files, list records. Returns
// only on success.
void start_data();

// What start_data loaded: sections with their statistics, counties, states, anchors.
void print_data_summary(FILE *out);
