// The small windows of rankings kept and tables saved: "SaveRank" (a name typed for the
// ranking on show), "OpenRank" (the rankings kept, one picked) and "SavedFile" (where a table
// or a ranking was written). They open over everything, as the dump dialog does.
#pragma once

#include <string>
#include <vector>

// "SaveRank" drawn with an empty name.
void open_save_rank_window();
// A key typed while "SaveRank" is up: a letter, digit, blank, '-' or '_' is added to the name,
// Backspace takes the last character off. Returns false for other keys (the caller decides).
bool save_rank_type(int ch);
// The name typed so far.
const std::string &save_rank_name();

// "OpenRank" drawn listing names, none picked.
void open_open_rank_window(const std::vector<std::string> &names);
// The name picked in "OpenRank" ("" for none).
std::string open_rank_picked();
// The previous or next page of names.
void open_rank_page(int step);
// Handler of the list's drag area: a click picks the name under it.
int open_rank_drag(const char *name, int x, int y, int status);

// "SavedFile" drawn saying what (heading, e.g. "The table was saved to file:") went where.
void show_saved_file(const std::string &heading, const std::string &path);

int TWredrawSaveRankW();
int TWredrawOpenRankW();
int TWredrawSavedFileW();

// The windows' state: the name typed, the rankings kept listed (the first shown and the one
// picked), and the heading and path of the file saved.
struct RankingDialogsState {
    std::string Typed;
    std::vector<std::string> Names;
    int Top = 0;      // first name shown
    int Picked = -1;  // index into Names
    std::string SavedHeading, SavedPath;
};
extern RankingDialogsState RankingDialogs;
