// The windows that open over the views and are drawn again with the whole screen: the help
// screens, the alert, the quit question, the dump dialog and the dump's result.
#pragma once

#include "app/data/data_model.h"

#include <string>

extern char Helpfile[NAME_LEN];  // the help file on show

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
// (a file, a reason, names), written again by a redraw of the screen; the message lines show
// help message helpmsg meanwhile.
void alert_naming(const char *first, const char *second, const std::string &line, const char *last,
                  int helpmsg = 2);

// A write that failed, on the message lines: help message helpmsg, whose middle line is
// `cause` ("cannot write |config.kvc|: the disk is full"), kept for redraws of the screen.
void show_write_failure(int helpmsg, const std::string &cause);

// Helpfile, the dump's result and the alert's file back to their start.
void reset_dialogs();
