// The whole program, headless and in this process, on the bundled data and the shipped
// interface file: a scratch directory laid out like the tree (app/ as the working
// directory, dbase/ and info/ beside it), start-up run to the end of the introduction, and
// session-script lines replayed through the real event loop. For tests and benchmarks.
#pragma once

#include <string>
#include <vector>

namespace tw_session {

struct SessionOptions {
    // Lines appended to the shipped config.kvc (later keys win), e.g. "introhelpdesired= false".
    std::vector<std::string> config_lines = {"introhelpdesired= false"};
    // Replaces the data directory (default: the bundled data/dbase, linked).
    std::string dbase_dir;
};

// Lays out dir (which must exist and be empty): dir/app with config.kvc and tarnwick.inf,
// dir/dbase and dir/info linked to the tree's (or copied when copy_dbase). Returns dir/app.
std::string lay_out(const std::string &dir, const SessionOptions &opt = {}, bool copy_dbase = false);

// A tree laid out once per process in a scratch directory (removed at exit), for benchmarks.
std::string scratch_app_dir();

// Resets every subsystem, makes the working directory app_dir, runs start-up steps 1 to 9
// headless and delivers events until the introduction has run.
void start(const std::string &app_dir);
// Queues session-script lines (the platform's script language) and delivers them through
// the event loop; returns the number of events delivered. A bad line fails the test.
int run(const std::string &script);
// Everything back to its state before start() (call from TearDown).
void stop();

// Script lines that click the centre of a button or drag area of a window (as it stands now),
// and that open a popup menu with the title-bar button that opens it and choose one of its
// items (visible items only take a row).
std::string click_button(const char *window, const char *button);
std::string choose_item(const char *menu, const char *item);
// A click on row k of the pick window's list area ("PickRect1" or "PickRect2").
std::string pick_list_row(const char *area, int k);
// The statistic with short label slabel (a test failure and 0 when there is none).
int stat_index(const char *slabel);
// Whether a window is on screen.
bool shown(const char *window);
// The state (ENABLED, DISABLED, INVISIBLE) of an item of a popup menu.
int menu_item_state(const char *menu, const char *item);

// The colour index of a screen pixel, every pixel row by row, and the screen as an indexed PNG.
int pixel(int x, int y);
std::vector<unsigned char> screen();
bool save_png(const std::string &path);
// How many pixels of the rectangle have colour index c.
int count_colour(int x, int y, int wd, int ht, int c);

}  // namespace tw_session
