#include "toolkit/command_table.h"

// The table the application registered; the application's reset registers none.
struct CommandTableState {
    const IntrFunction *Commands = nullptr;
    int NumCommands = 0;
};
static CommandTableState CommandTable;

namespace {
constexpr const IntrFunction *&Commands = CommandTable.Commands;
constexpr int &NumCommands = CommandTable.NumCommands;
}  // namespace

void KVregistercommands(const IntrFunction *table, int count)
{
    Commands = count > 0 ? table : nullptr;
    NumCommands = Commands ? count : 0;
}

const IntrFunction *KVcommandtable() { return Commands; }

int KVnumcommands() { return NumCommands; }

int KVcallfunction(const IntrFunction *f, const char *name, int x, int y, int code)
{
    if (!f) return 0;
    if (f->funcptr) return f->funcptr(name, x, y, code);
    if (f->argfuncptr) return f->argfuncptr(name, x, y, code, f->arg);
    return 0;
}
