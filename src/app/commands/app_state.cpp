#include "app/commands/app_state.h"

int StatPicked = 0;
char DumpFileName[NAME_LEN] = "";
int DumpSuccess = 0;
char CurrWin[41] = "";

void reset_app_state()
{
    StatPicked = 0;
    DumpFileName[0] = '\0';
    DumpSuccess = 0;
    CurrWin[0] = '\0';
}
