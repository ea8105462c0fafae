// State the commands share: whether a statistic has been mapped, and the texts of the
// quit and dump commands.
#pragma once

#include "app/data/data_model.h"

extern int StatPicked;   // 1 once a statistic has been mapped

extern char DumpFileName[NAME_LEN];
extern int DumpSuccess;
extern char CurrWin[41];         // the window current when the quit question opened

// Puts every global above back to its start value.
void reset_app_state();
