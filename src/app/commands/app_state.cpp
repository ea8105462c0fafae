#include "app/commands/app_state.h"

int PickFunction = NO_PICK_PURPOSE;
int StartCt = 0;
int StartStat = 0;
int ShowStatDiv = 0;
int StatPicked = 0;
char DumpFileName[NAME_LEN] = "";
int DumpSuccess = 0;
char Helpfile[NAME_LEN] = "";
char CurrWin[41] = "";

void reset_app_state()
{
    PickFunction = NO_PICK_PURPOSE;
    StartCt = StartStat = ShowStatDiv = StatPicked = 0;
    DumpFileName[0] = '\0';
    DumpSuccess = 0;
    Helpfile[0] = '\0';
    CurrWin[0] = '\0';
}
