// The windows that open over the views and are drawn again with the whole screen: the help
// screens, the alert, the quit question, the dump dialog and the dump's result.
#pragma once

#include "app/data/data_model.h"

#include <string>
#include <vector>

// The dialogs' state: the help file on show, the path the dump's result shows, and the lines
// written into the alert (what could not be written, the file it names or the cause, the rest
// of a long cause).
struct DialogsState {
    char Helpfile[NAME_LEN] = "";
    std::string DumpResultPath;
    std::string AlertWhat, AlertFile, AlertRest;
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
// The format of an item of the menu "GFFormat" ("PNG", "BMP", "PSC", "PSG", "GIF"); GIF_16
// for any other.
GraphicsFileType dump_format_of_item(const char *item);
// Writes into "DumpResults", already drawn, where the dump went (a path that is cut to the
// window's width when it is too long).
void show_dump_result(const char *path);

// The alerts: a statistic whose database cannot be read (naming its file), a dump that
// failed (err EEXIST: all hundred names taken; else the file name could not be written,
// and why). A redraw of the screen shows the written lines again.
void alert_unreadable_file(const char *path);
void alert_dump_failed(int err, const std::string &name);
// An alert of three named messages, nothing written into it.
void alert_messages(const char *first, const char *second, const char *third);
// An alert of the named messages first, second and last with a line of text between them
// (a file, a reason, names), written again by a redraw of the screen; the message lines show
// help message helpmsg meanwhile.
void alert_naming(const char *first, const char *second, const std::string &line, const char *last,
                  int helpmsg = 2);

// A write that failed, on the message lines: help message helpmsg, whose middle line is
// `cause` ("cannot write |config.kvc|: the disk is full"), kept for redraws of the screen.
void show_write_failure(int helpmsg, const std::string &cause);

// The lines the alert shows now, first to last: its messages' texts, with the lines written
// into it in their places.
std::vector<std::string> alert_lines();
