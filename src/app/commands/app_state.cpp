#include "app/commands/app_state.h"

char DumpFileName[NAME_LEN] = "";
int DumpSuccess = 0;
char CurrWin[41] = "";

void reset_app_state()
{
    DumpFileName[0] = '\0';
    DumpSuccess = 0;
    CurrWin[0] = '\0';
}
