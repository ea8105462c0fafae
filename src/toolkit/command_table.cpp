#include "toolkit/command_table.h"

static const IntrFunction *Commands = nullptr;
static int NumCommands = 0;

void KVregistercommands(const IntrFunction *table, int count)
{
    Commands = count > 0 ? table : nullptr;
    NumCommands = Commands ? count : 0;
}

const IntrFunction *KVcommandtable() { return Commands; }

int KVnumcommands() { return NumCommands; }
