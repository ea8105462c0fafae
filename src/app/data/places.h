// Where the program reads its data and writes its files. With a config.kvc in the working
// directory everything stays there; without one, an installed program reads the data
// installed beside it (<prefix>/share/tarnwick) and writes its logs and screen dumps to a
// per-user directory, never into the installation.
#pragma once

#include <cstdio>
#include <string>

// <prefix>/share/tarnwick/app/ for the program in <prefix>/bin (with a trailing "/"), or ""
// when that directory holds no config.kvc (a program run from its build tree).
std::string installed_app_dir();

// The per-user directory: $XDG_DATA_HOME/tarnwick, or ~/.local/share/tarnwick when
// XDG_DATA_HOME is unset or not an absolute path.
std::string user_dir();

// Decides the places before start-up. With config.kvc in the working directory, or without
// installed data, it changes nothing and returns "". Otherwise it creates the per-user
// directory when missing, makes it the working directory and returns the installed app
// directory, to serve as Home. A per-user directory that cannot be made or entered ends the
// program with a message (status 1); so does an installed directory longer than a path may be.
std::string settle_places();

// The help's description of the places, then the ones this run would use.
void print_places(FILE *out);

// path as shown in a window wd pixels wide in the current font: whole when it fits, else
// "..." and as much of its end as fits.
std::string fit_path(const std::string &path, int wd);
