// State the commands share: the texts of the quit and dump commands.
#pragma once

#include "app/data/data_model.h"

extern char DumpFileName[NAME_LEN];
extern int DumpSuccess;
extern char CurrWin[41];         // the window current when the quit question opened

// Puts every global above back to its start value.
void reset_app_state();
