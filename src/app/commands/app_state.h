// State of the program's screen that the commands share: what a pick is for, where the
// picked state's counties and the picked subject's statistics start, the division whose
// statistics are listed, and the texts of the help, quit and dump commands.
#pragma once

#include "app/data/data_model.h"

extern int PickFunction;  // PickPurpose: what a picked division is for
extern int StartCt;      // county index of the first county of the picked state
extern int StartStat;    // statistic index of the first statistic of the picked subject
extern int ShowStatDiv;  // county index whose statistics are listed (a state: its fipsstart)
extern int StatPicked;   // 1 once a statistic has been mapped

extern char DumpFileName[NAME_LEN];
extern int DumpSuccess;
extern char Helpfile[NAME_LEN];  // the help file on show
extern char CurrWin[41];         // the window current when the quit question opened

// Puts every global above back to its start value.
void reset_app_state();
