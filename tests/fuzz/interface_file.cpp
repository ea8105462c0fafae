// Fuzz target: both passes of the interface-file reader over arbitrary bytes, with a small
// command table. A bad file must end in a fatal message (caught here), never in a crash, a
// hang or an access out of bounds; a file that loads must leave a consistent model whose
// numbers are in range, and draw (headless) without overflow.
#include "platform/platform.h"
#include "toolkit/drawing.h"
#include "toolkit/interface_file.h"
#include "toolkit/interface_model.h"
#include "toolkit/interface_parser.h"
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

void platform_fatal(const char *message) { KVelog(-1, "%s", message); }

// error.log is written in the working directory.
bool setup()
{
    setenv("TARNWICK_HEADLESS", "1", 1);
    KVset_fatal_hook(throw_fatal);
    KVregistercommands(Commands, sizeof Commands / sizeof Commands[0]);
    KVPset_headless(1);
    KVPset_fatal_handler(platform_fatal);
    KVPinit_system("fuzz");
    return true;
}

void check(bool ok)
{
    if (!ok) std::abort();
}

bool placed(int x, int y, int wd, int ht)
{
    auto coord = [](int v) { return v >= -IF_COORD_LIMIT && v <= IF_COORD_LIMIT; };
    auto size = [](int v) { return v >= 0 && v <= IF_SIZE_LIMIT; };
    return coord(x) && coord(y) && size(wd) && size(ht);
}

// What a loaded model guarantees to the rest of the toolkit.
void check_model()
{
    check(InfState.numwindows == static_cast<int>(Win.size()));
    check(InfState.numpopups == static_cast<int>(Popups.size()));
    check(InfState.numfields == static_cast<int>(InfState.fields.size()));
    for (const FieldType &f : InfState.fields) check(placed(f.x, f.y, f.wd, f.ht));
    check(InfState.nummsgs == static_cast<int>(InfState.msgs.size()));
    check(InfState.numfuncs == static_cast<int>(InfState.funcs.size()));
    for (int i = 0; i < InfState.numwindows; i++) {
        const KVWindow &w = Win[i];
        check(w.name && getname(Win, InfState.numwindows, w.name, "window") <= i);
        check(w.numbuttons == static_cast<int>(w.wb.size()));
        check(w.numgraphics == static_cast<int>(w.graphics.size()));
        check(placed(w.x, w.y, w.wd, w.ht) && w.bordersize >= 0 && w.bordersize <= IF_BORDER_LIMIT);
        for (const GraphicType &g : w.graphics)
            check(g.type == 1 || g.type == 2 ? placed(g.x, g.y, 0, 0) && placed(g.wd, g.ht, 0, 0)
                                             : placed(g.x, g.y, g.type > 4 ? 0 : g.wd, g.type > 4 ? 0 : g.ht));
        for (const KVButton &b : w.wb) {
            check(placed(b.x, b.y, b.wd, b.ht));
            check(b.name && b.func);
            check(b.drag ? !b.text : b.text != nullptr);
            check(b.popupmenunum >= -1 && b.popupmenunum < InfState.numpopups);
        }
    }
    for (int i = 0; i < InfState.numpopups; i++) {
        const Popupmenu &p = Popups[i];
        check(p.name && p.numitems == static_cast<int>(p.item.size()));
        check(placed(p.x, p.y, 0, 0));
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

// Every window drawn over what it covers and put back, as the toolkit shows and removes
// it, and every menu item drawn.
void draw_model()
{
    for (int i = 0; i < InfState.numwindows; i++) {
        const KVWindow &w = Win[i];
        int slot = w.bstore_to_use;
        bool saved = slot >= 1 && slot <= 5 && KVPinit_bstore(slot, w.wd, w.ht) &&
                     KVPto_bstore(slot, w.x, w.y, w.wd, w.ht);
        drawwindow(i);
        if (saved) KVPfrom_bstore(slot, w.x, w.y);
    }
    for (int i = 0; i < InfState.numpopups; i++)
        for (int item = 0; item < Popups[i].numitems; item++) display_popup_label(i, item, item);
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
        draw_model();
    } catch (const Fatal &) {
    }
    KVreset_interface_model();
    KVreset_logs();
    return 0;
}
