// The windows that open over the views and are drawn again with the whole screen: the help
// screens, the alert, the quit question, the dump dialog and the dump's result.
#pragma once

#include "app/data/data_model.h"

#include <string>

// The dialogs' state: the help file on show, the path the dump's result shows, and the file
// the alert names (if it names one).
struct DialogsState {
    char Helpfile[NAME_LEN] = "";
    std::string DumpResultPath;
    std::string AlertFile;
};
extern DialogsState DialogWindows;
inline char (&Helpfile)[NAME_LEN] = DialogWindows.Helpfile;

int TWredrawHelpW();
int TWredrawAlertW();
int TWredrawQuitW();
int TWredrawDumpW();
int TWredrawDumpResultsW();

// The "FileType" field of "Dump" showing the format chosen (when the dialog is up).
void show_dump_format();
// Writes into "DumpResults", already drawn, where the dump went (a path that is cut to the
// window's width when it is too long).
void show_dump_result(const char *path);

// The alerts: a statistic whose database cannot be read (naming its file), a dump that
// failed. A redraw of the screen shows the file's name again.
void alert_unreadable_file(const char *path);
void alert_dump_failed();
// An alert of the named messages first, second and last with a line of text between them
// (a file, a reason, names), written again by a redraw of the screen.
void alert_naming(const char *first, const char *second, const std::string &line, const char *last);
