/*
 * Redraws the help screen from Helpfile and the current page, and the quit window by name; alerts
 * redraw nothing.
 */
#include "app/views/dialogs.h"

#include "app/views/window_helpers.h"
#include "toolkit/toolkit.h"

char Helpfile[NAME_LEN] = "";

int TWredrawHelpW()
{
    KVdohelpscreens(Helpfile, CurrPage, bstore_mode(), KVgetcurrmsg());
    return 1;
}

int TWredrawAlertW() { return 1; }

int TWredrawQuitW()
{
    KVredrawnamedwindow("Quit");
    return 1;
}

void reset_dialogs() { Helpfile[0] = '\0'; }
