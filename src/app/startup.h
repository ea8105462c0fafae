// The program's start-up: the command line, the data steps of the start-up order, and
// the summary of `tarnwick --check-data`.
#pragma once

#include <cstdio>

struct CommandLine {
    bool check_data = false;
    bool headless = false;     // draw into memory only, no window
    const char *script = nullptr;  // session script to replay
};

// Reads the options into cl. -1: go on; otherwise the program exits with that status
// (0 after --help or --version, 2 after an unknown option, with the usage on stderr).
int parse_command_line(int argc, char **argv, CommandLine *cl);

// Start-up steps 1 to 4: Home set (empty, or the installed data of settle_places),
// configuration, data files, list records. Returns only on success.
void start_data(const char *home = "");

// Start-up steps 5 to 9: the command table, the toolkit on the interface file, the version
// file, the introduction made active, the border colours and the key function. Returns only
// on success; the event loop (KVinterface) comes next.
void start_interface(int argc, char **argv);

// What start_data loaded: sections with their statistics, counties, states, anchors.
void print_data_summary(FILE *out);

// Every subsystem of the program (data, configuration, statistics, metric, maps, commands,
// views, toolkit, platform) back to its state before start-up, so that one process can run
// several sessions (tests, benchmarks).
void reset_program_state();
