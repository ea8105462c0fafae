// State of the help message, alert, paged help and version facilities (their operations
// are in toolkit.h).
#pragma once

#include <string>
#include <vector>

extern int Currmsg;  // help message shown now, -1 at start
extern int Lastmsg;  // the one shown before it
extern int AlertUp;  // the window "alert" is shown

// The names of the messages the alert lists, first to last, as KValert was given them.
const std::vector<std::string> &alert_names();

// The help page (from 0) that the next NextPage shows.
int KVhelppagenum();

// Back to the start: no message shown, no alert, first help page, version line unread.
void reset_help_screens();
