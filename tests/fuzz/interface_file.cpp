// Fuzz target: both passes of the interface-file reader over arbitrary bytes, with a small
// command table. A bad file must end in a fatal message (caught here), never in a crash, a
// hang or an access out of bounds; a file that loads must leave a consistent model.
#include "toolkit/interface_file.h"
#include "toolkit/interface_model.h"
#include "toolkit/log.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Fatal {};

void throw_fatal(int) { throw Fatal{}; }

int handler(const char *, int, int, int) { return 1; }

const IntrFunction Commands[] = {
    {"File", handler}, {"View", handler},    {"Quit", handler},
    {"DoIntro", handler}, {"RedrawAll", handler}, {"DragMap", handler},
};

// error.log is written in the working directory.
bool setup()
{
    setenv("TARNWICK_HEADLESS", "1", 1);
    KVset_fatal_hook(throw_fatal);
    KVregistercommands(Commands, sizeof Commands / sizeof Commands[0]);
    return true;
}

void check(bool ok)
{
    if (!ok) std::abort();
}

// What a loaded model guarantees to the rest of the toolkit.
void check_model()
{
    check(InfState.numwindows == static_cast<int>(Win.size()));
    check(InfState.numpopups == static_cast<int>(Popups.size()));
    check(InfState.numfields == static_cast<int>(InfState.fields.size()));
    check(InfState.nummsgs == static_cast<int>(InfState.msgs.size()));
    check(InfState.numfuncs == static_cast<int>(InfState.funcs.size()));
    for (int i = 0; i < InfState.numwindows; i++) {
        const KVWindow &w = Win[i];
        check(w.name && getname(Win, InfState.numwindows, w.name, "window") <= i);
        check(w.numbuttons == static_cast<int>(w.wb.size()));
        check(w.numgraphics == static_cast<int>(w.graphics.size()));
        for (const KVButton &b : w.wb) {
            check(b.name && b.func);
            check(b.drag ? !b.text : b.text != nullptr);
            check(b.popupmenunum >= -1 && b.popupmenunum < InfState.numpopups);
        }
    }
    for (int i = 0; i < InfState.numpopups; i++) {
        const Popupmenu &p = Popups[i];
        check(p.name && p.numitems == static_cast<int>(p.item.size()));
        for (const Menuitem &m : p.item) check(m.name && m.text && m.func);
        for (long long y = p.y - 20LL; y < p.y + 15LL * p.numitems + 20 && y < p.y + 400LL; y += 7) {
            if (y < INT_MIN || y > INT_MAX) continue;
            int item = pickitem(static_cast<int>(y), i);
            check(item >= -1 && item < p.numitems);
            check(item < 0 || p.item[item].active != INVISIBLE);
        }
    }
    int n = 0;
    while (n <= MAX_COLORS && Colorlist[n]) n++;
    check(n >= NUM_DEFAULT_COLORS && n <= GraphicsMode);
    for (int i = 0; i < n; i++) check(KVconvertcolor(Colorlist[i]) <= i);
    for (int i = 0; i < MAX_ALIASES && Alias[i][0]; i++) {
        int c = KVconvertcolor(Alias[i]);
        check(c == 15 || c < n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = setup();
    (void)ready;
    KVreset_interface_model();
    const char *text = reinterpret_cast<const char *>(data);
    try {
        interface_pass1(text, size);
        interface_pass2(text, size);
        check_model();
    } catch (const Fatal &) {
    }
    KVreset_interface_model();
    KVreset_logs();
    return 0;
}
