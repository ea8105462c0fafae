// The windows that open over the views and are drawn again with the whole screen: the help
// screens, the alert and the quit question.
#pragma once

#include "app/data/data_model.h"

extern char Helpfile[NAME_LEN];  // the help file on show

int TWredrawHelpW();
int TWredrawAlertW();
int TWredrawQuitW();

// Helpfile back to its start.
void reset_dialogs();
