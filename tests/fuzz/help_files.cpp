// Fuzz target: help files and version files, as the help screens page through them and the
// version line is picked from them. Any bytes must page and draw without a crash or a read
// out of bounds.
//
// Input: the file; its last byte chooses the page commands after the first page.
#include "fuzz_support.h"

#include "toolkit/command_table.h"
#include "toolkit/help_screens.h"
#include "toolkit/log.h"
#include "toolkit/toolkit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int nothing(const char *, int, int, int) { return 1; }
const IntrFunction Commands[] = {{"Nothing", nothing}};

const char *const Interface = R"(
MSG(hm10 |Help|)
MSG(hm11 |on|)
MSG(hm12 |paging|)
WINDOW(root 0 0 640 480 black lgray black 0 0 0)
FIELD(VERSION 500 462 100 12 black)
WINDOW(message 0 420 640 60 black white black 2 0 0)
WINDOW(help 40 40 560 380 black white black 2 0 4)
BUTTON(helpprev |Prev| 10 345 60 20 black white lgray Nothing 1 1 0 Center)
BUTTON(helpnext |Next| 80 345 60 20 black white lgray Nothing 1 1 0 Center)
)";

// error.log, the interface and the help file are written in the working directory.
void init_once()
{
    static bool done = false;
    if (done) return;
    done = true;
    KVregistercommands(Commands, 1);
    fuzz::start_toolkit("fuzz_help.inf", Interface);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    init_once();
    fuzz::write_bytes("fuzz_help.txt", data, size);
    unsigned steps = size ? data[size - 1] : 0;

    HelpScreens = HelpState{};
    try {
        KVdohelpscreens("fuzz_help.txt", FirstPage, NOBSTORE, 1);
        // Four commands of two bits each: next, next, previous or the current page again.
        static const int PageCommands[] = {NextPage, NextPage, PrevPage, CurrPage};
        for (int k = 0; k < 4; k++, steps >>= 2)
            KVdohelpscreens("fuzz_help.txt", PageCommands[steps & 3], NOBSTORE, 1);
        KVremovenamedwindow("help");
        KVdisplayversion("fuzz_help.txt");
    } catch (const fuzz::Fatal &) {
        __builtin_trap();  // no help or version file may stop the program
    }
    KVreset_logs();
    return 0;
}
