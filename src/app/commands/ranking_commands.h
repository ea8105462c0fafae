// Rankings kept and tables saved: File's "Save table as CSV...", "Save ranking as..." and
// "Open ranking...", the ranking kept at the end of a run and put back at the next start, and
// `tarnwick --rank FILE --csv OUT`.
#pragma once

#include "app/data/ranking_file.h"

#include <string>

int save_table_csv(const char *name, int x, int y, int code);
int save_ranking_as(const char *name, int x, int y, int code);
int save_ranking_ok(const char *name, int x, int y, int code);
int save_ranking_cancel(const char *name, int x, int y, int code);
int open_ranking(const char *name, int x, int y, int code);
int open_ranking_ok(const char *name, int x, int y, int code);
int open_ranking_cancel(const char *name, int x, int y, int code);
// "OpenRankPrev", "OpenRankNext": the kept rankings' list a page back (step -1) or on (1).
int open_ranking_page(const char *name, int x, int y, int code, int step);

// A key for the ranking's name while "SaveRank" is up (Enter saves, Escape cancels). True when
// the key was the dialog's.
bool ranking_key(int ch);

// The ranking in force kept in LAST_RANKING_FILE, when one is on show (at the end of a run).
void keep_last_ranking();
// The ranking of LAST_RANKING_FILE put on show, when there is one (at start-up, once the
// screen is drawn). Whether one was.
bool restore_last_ranking();
// Puts def on show in every view, the dials closed; names what was left out of it in an
// alert. 1 done; 0 when it holds no statistic of the data (nothing changed).
int apply_ranking(const RankingDef &def);

// `--rank FILE --csv OUT`: the ranking of FILE computed without a window and its table
// written to OUT. The exit status: 0 done (statistics left out are named on stderr), 1 when
// the ranking cannot be read or used or OUT cannot be written.
int rank_to_csv(const std::string &ranking, const std::string &out);
