// State of the help message, alert, paged help and version facilities (their operations
// are in toolkit.h).
#pragma once

#include "toolkit/interface_model.h"

#include <string>
#include <vector>

// The help message shown, the alert, the page of the paged help and the version line;
// assigning a new record is the start again (no message shown, no alert, first help page,
// version line unread).
struct HelpState {
    int Currmsg = -1;  // help message shown now, -1 at start
    int Lastmsg = -1;  // the one shown before it
    int AlertUp = 0;   // the window "alert" is shown
    int pagenum = 0;   // the help page (from 0) that the next NextPage shows
    char line[KV_NAME_LEN] = "";  // the version line, read once
    // The named messages the alert shows, so that a redraw of the screen shows them again.
    std::vector<std::string> AlertNames;
};
extern HelpState HelpScreens;
inline constexpr int &Currmsg = HelpScreens.Currmsg;
inline constexpr int &Lastmsg = HelpScreens.Lastmsg;
inline constexpr int &AlertUp = HelpScreens.AlertUp;

// The names of the messages the alert lists, first to last, as KValert was given them.
const std::vector<std::string> &alert_names();

// The help page (from 0) that the next NextPage shows.
int KVhelppagenum();

