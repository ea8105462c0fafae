// The toolkit's start-up and its operations on windows, buttons, drag areas, popup menus,
// items, fields, functions, messages and the last control, all by name.
#include "toolkit/toolkit.h"

#include "toolkit/event_loop.h"
#include "toolkit/help_screens.h"
#include "toolkit/interface_file.h"
#include "toolkit/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

PointerState Pointer;

// ---- start-up and running -------------------------------------------------------------

static void platform_fatal(const char *message) { KVelog(-1, "%s", message); }
static void platform_quit() { KVquit(nullptr); }

// Each slot is made once, big enough for the largest menu or window that can use it. A
// slot that cannot be made names what sized it: the cause is then a size in the
// interface file, not the memory of the machine.
static void size_backing_store(int bstore)
{
    int wd[NUM_BSTORE_SLOTS] = {0}, ht[NUM_BSTORE_SLOTS] = {0};
    std::string wd_from[NUM_BSTORE_SLOTS], ht_from[NUM_BSTORE_SLOTS];
    for (int m = 0; m < InfState.numpopups; m++) {
        std::string what = std::string("popup menu |") + (Popups[m].name ? Popups[m].name : "") + "|";
        if (Popups[m].wd > wd[1]) {
            wd[1] = Popups[m].wd;
            wd_from[1] = what;
        }
        int h = 15 * Popups[m].numitems + 7;
        if (h > ht[1]) {
            ht[1] = h;
            ht_from[1] = what;
        }
    }
    InfState.winbstore = bstore;
    if (bstore == 1) {
        for (int w = 0; w < InfState.numwindows; w++) {
            int slot = Win[w].bstore_to_use;
            if (!slot) continue;
            if (slot < 0 || slot >= NUM_BSTORE_SLOTS) KVelog(-1, "Error:  can't have bstore # %d", slot);
            std::string what = std::string("window |") + (Win[w].name ? Win[w].name : "") + "|";
            if (Win[w].wd > wd[slot]) {
                wd[slot] = Win[w].wd;
                wd_from[slot] = what;
            }
            if (Win[w].ht > ht[slot]) {
                ht[slot] = Win[w].ht;
                ht_from[slot] = what;
            }
        }
    }
    for (int slot = 1; slot < NUM_BSTORE_SLOTS; slot++) {
        InfState.backingstore[slot].inuse = 0;
        if (KVPinit_bstore(slot, wd[slot], ht[slot])) continue;
        if (wd_from[slot] == ht_from[slot])
            KVelog(0, "Backing store %d would hold %d x %d pixels, the size of %s in the interface file\n",
                   slot, wd[slot], ht[slot], wd_from[slot].c_str());
        else
            KVelog(0, "Backing store %d would hold %d x %d pixels: the width of %s and the height of %s in the interface file\n",
                   slot, wd[slot], ht[slot], wd_from[slot].c_str(), ht_from[slot].c_str());
        KVelog(-1, "Error:  cannot initialize backing store %d.  Out of memory.\n", slot);
    }
}

int KVinterfaceinit(const char *appl_name, const char *ifile, int bstore,
                    const char *elog_file_mode, int graphmode, int argc, char **argv)
{
    InfState.speedup = 1;
    InfState.numwindows = -1;
    InfState.numpopups = 0;
    InfState.cw = 0;
    InfState.cb = -1;
    InfState.level = 1;
    InfState.activepopupwindow = -1;
    InfState.highlight = 0;
    init_error_log(elog_file_mode ? elog_file_mode : "w");
    GraphicsMode = graphmode == 256 ? G640x480x256 : G640x480x16;
    KVPset_fatal_handler(platform_fatal);
    KVPset_quit_handler(platform_quit);
    KVPinit_system(appl_name ? appl_name : "", argc, argv);
    KVPinit_events();
    readfilepass1(ifile);
    readinterfacefile(ifile);
    KVPinit_palette(Interface_Palette, GraphicsMode);
    size_backing_store(bstore);
    return 1;
}

void KVmouseinit()
{
    Cursx = Maxx / 2;
    Cursy = Maxy / 2;
    if (!mouse_present()) {
        std::printf("You must have a mouse installed to run this program.\n");
        std::fflush(stdout);
        std::exit(-1);
    }
}

void KVinterface()
{
    KVmouseinit();
    KVPdo_events_forever();
}

void KVquit(const char *format, ...)
{
    KVPclose_events();
    if (format) {
        char message[256];
        va_list ap;
        va_start(ap, format);
        std::vsnprintf(message, sizeof message, format, ap);
        va_end(ap);
        KVelog(-1, "%s", message);
        return;
    }
    closegraph();
    // The model's names and texts belong to plain records: free them rather than leave
    // them to the exit.
    KVreset_interface_model();
    std::fflush(nullptr);
    std::exit(0);
}

void KVreset_toolkit()
{
    PopupMenu = PopupMenuState{};
    HelpScreens = HelpState{};
    KVreset_event_loop();
    KVreset_interface_model(); // frees the model's texts
    Pointer = PointerState{};
    KVPreset_platform();       // closes the window
}

// ---- lookups ----------------------------------------------------------------------------

static int window_index(const char *name) { return getname(Win, InfState.numwindows, name, "window"); }

static KVButton *find_button(const char *wname, const char *bname, int *windex = nullptr,
                             int *bindex = nullptr)
{
    int w = window_index(wname);
    if (w < 0) return nullptr;
    int b = getname(Win[w].wb, Win[w].numbuttons, bname, "button");
    if (b < 0) return nullptr;
    if (windex) *windex = w;
    if (bindex) *bindex = b;
    return &Win[w].wb[b];
}

static int popup_index(const char *name) { return getname(Popups, InfState.numpopups, name, "popup"); }

static Menuitem *find_item(const char *pname, const char *iname, const char *kind,
                           int *mindex = nullptr, int *iindex = nullptr)
{
    int m = popup_index(pname);
    if (m < 0) return nullptr;
    int i = getname(Popups[m].item, Popups[m].numitems, iname, kind);
    if (i < 0) return nullptr;
    if (mindex) *mindex = m;
    if (iindex) *iindex = i;
    return &Popups[m].item[i];
}

static FieldType *find_field(const char *name)
{
    int f = getname(InfState.fields, InfState.numfields, name, "field");
    return f < 0 ? nullptr : &InfState.fields[f];
}

static Function *find_function(const char *name)
{
    int f = getname(InfState.funcs, InfState.numfuncs, name, "function");
    return f < 0 ? nullptr : &InfState.funcs[f];
}

template <class T, class U> static void put(T *out, U value)
{
    if (out) *out = static_cast<T>(value);
}

template <class T, class U> static void take(T &field, const U *in)
{
    if (in) field = static_cast<T>(*in);
}

// Position and size of a window, button or field, out and in.
template <class Rec> static void put_box(const Rec &r, int *x, int *y, int *wd, int *ht)
{
    put(x, r.x);
    put(y, r.y);
    put(wd, r.wd);
    put(ht, r.ht);
}

template <class Rec>
static void take_box(Rec &r, const int *x, const int *y, const int *wd, const int *ht)
{
    take(r.x, x);
    take(r.y, y);
    take(r.wd, wd);
    take(r.ht, ht);
}

// ---- windows ----------------------------------------------------------------------------

int KVdrawnamedwindow(const char *name, int bstore, int popup)
{
    int w = window_index(name);
    if (w < 0) return 0;
    showwindow(w, bstore, popup);
    return 1;
}

int KVredrawnamedwindow(const char *name)
{
    int w = window_index(name);
    if (w < 0) return 0;
    if (Win[w].active >= 1) drawwindow(w);
    return 1;
}

int KVremovenamedwindow(const char *name)
{
    int w = window_index(name);
    if (w < 0) return 0;
    removewindow(w);
    if (KVstricmp(name, "alert") == 0) AlertUp = 0;
    return 1;
}

int KVremovetopwindow()
{
    int w = InfState.cw;
    removewindow(w);
    if (w >= 0 && getname(Win, InfState.numwindows, "alert", nullptr) == w) AlertUp = 0;
    return 1;
}

int KVsetactivenamedwindow(const char *name)
{
    int w = window_index(name);
    if (w < 0) return 0;
    Win[w].active = InfState.level;
    enable_buttons_after_popup(w);
    return 1;
}

int KVsetdeactivenamedwindow(const char *name)
{
    int w = window_index(name);
    if (w < 0) return 0;
    Win[w].active = 0;
    return 1;
}

int KVsetcurrentnamedwindow(const char *name)
{
    int w = window_index(name);
    if (w < 0) return 0;
    KVPsetcurrentwindow(w);
    return 1;
}

char *KVgetcurrentwindowname(char *buffer)
{
    if (!buffer) return buffer;
    buffer[0] = '\0';
    int w = InfState.cw;
    if (w >= 0 && w < InfState.numwindows && Win[w].name)
        std::snprintf(buffer, KV_NAME_LEN, "%s", Win[w].name);
    return buffer;
}

int KVgetwindowspecs(const char *name, int *x, int *y, int *wd, int *ht, int *active)
{
    int w = window_index(name);
    if (w < 0) return 0;
    const KVWindow &win = Win[w];
    put_box(win, x, y, wd, ht);
    put(active, win.active);
    return 1;
}

// A new corner that keeps a box of size `size` on a screen of `screen` pixels when the
// box fits; an unchanged corner when it does not.
static void clamp_origin(int &origin, const int *wanted, int size, int screen)
{
    if (!wanted) return;
    if (*wanted + size < screen)
        origin = *wanted;
    else if (size < screen)
        origin = screen - size;
}

int KVsetwindowspecs(const char *name, const int *x, const int *y, const int *wd,
                     const int *ht)
{
    int w = getname(Win, InfState.numwindows, name, nullptr);
    if (w < 0) {
        KVelog(-1, "Invalid window |%s| in set window origin.\n", name ? name : "");
        return 0;
    }
    KVWindow &win = Win[w];
    if (wd && *wd >= 1) win.wd = *wd;
    if (ht && *ht >= 1) win.ht = *ht;
    clamp_origin(win.x, x, win.wd, Maxx);
    clamp_origin(win.y, y, win.ht, Maxy);
    return 1;
}

// ---- buttons and drag areas -------------------------------------------------------------

int KVgetbuttonspecs(const char *wname, const char *bname, int *x, int *y, int *wd, int *ht,
                     int *status)
{
    KVButton *b = find_button(wname, bname);
    if (!b) return 0;
    put_box(*b, x, y, wd, ht);
    put(status, b->active);
    return 1;
}

int KVsetbuttonspecs(const char *wName, const char *bName, const int *x, const int *y,
                     const int *wd, const int *ht, const int *bgColor)
{
    KVButton *b = find_button(wName, bName);
    if (!b) return 0;
    take_box(*b, x, y, wd, ht);
    take(b->bgcolor, bgColor);
    return 1;
}

int KVgetdragareaspecs(const char *wname, const char *bname, int *x, int *y, int *wd,
                       int *ht, int *status, int *bgcolor)
{
    KVButton *b = find_button(wname, bname);
    if (!b) return 0;
    KVgetbuttonspecs(wname, bname, x, y, wd, ht, status);
    put(bgcolor, b->bgcolor);
    return 1;
}

int KVsetdragareaspecs(const char *wName, const char *daName, const int *x, const int *y,
                       const int *wd, const int *ht, const int *bgColor)
{
    return KVsetbuttonspecs(wName, daName, x, y, wd, ht, bgColor);
}

int KVsetbuttontext(const char *wName, const char *bName, const char *newText)
{
    KVButton *b = find_button(wName, bName);
    if (!b) return 0;
    char *copy = str_dup(newText ? newText : "");
    if (!copy) return 0;  // keeps the old label when memory is exhausted
    std::free(b->text);
    b->text = copy;
    return 1;
}

static int set_button_state(const char *wname, const char *bname, int draw,
                            ButtonStatusType state)
{
    int w = 0, b = 0;
    KVButton *btn = find_button(wname, bname, &w, &b);
    if (!btn) return 0;
    btn->active = state;
    KVPsetcurrentwindow(w);
    if (draw == 1) {
        if (state == INVISIBLE)
            erasebutton(w, b);
        else
            drawbutton(w, b, 0);
    }
    return 1;
}

int KVenablebutton(const char *wname, const char *bname, int draw)
{
    return set_button_state(wname, bname, draw, ENABLED);
}
int KVdisablebutton(const char *wname, const char *bname, int draw)
{
    return set_button_state(wname, bname, draw, DISABLED);
}
int KVvisiblebutton(const char *wname, const char *bname, int draw)
{
    return set_button_state(wname, bname, draw, ENABLED);
}
int KVinvisiblebutton(const char *wname, const char *bname, int draw)
{
    return set_button_state(wname, bname, draw, INVISIBLE);
}

// ---- popup menus and items --------------------------------------------------------------

int KVcreatenamedpopup(const char *pname)
{
    int m = popup_index(pname);
    if (m < 0) return 0;
    PopupSaveMsg = KVgetcurrmsg();
    createpopupmenu(m);
    return 1;
}

int KVsetmenuorigin(const char *mname, const int *x, const int *y)
{
    int m = getname(Popups, InfState.numpopups, mname, nullptr);
    if (m < 0) {
        KVelog(-1, "Invalid popup |%s| in set menu origin.\n", mname ? mname : "");
        return 0;
    }
    Popupmenu &p = Popups[m];
    clamp_origin(p.x, x, p.wd, Maxx);
    clamp_origin(p.y, y, p.ht, Maxy);
    return 1;
}

static int set_item_state(const char *pname, const char *iname, ButtonStatusType state)
{
    Menuitem *it = find_item(pname, iname, "item");
    if (!it) return 0;
    it->active = state;
    return 1;
}

int KVenablemenuitem(const char *pname, const char *iname)
{
    if (!iname || !*iname) KVelog(-1, "Error: no name given to 'KVenablemenuitem'.\n");
    return set_item_state(pname, iname, ENABLED);
}

int KVdisablemenuitem(const char *pname, const char *iname)
{
    if (!iname || !*iname) KVelog(-1, "Error: no name given to 'KVdisablemenuitem'.\n");
    return set_item_state(pname, iname, DISABLED);
}

int KVvisiblemenuitem(const char *pname, const char *iname)
{
    return set_item_state(pname, iname, ENABLED);
}

int KVinvisiblemenuitem(const char *pname, const char *iname)
{
    return set_item_state(pname, iname, INVISIBLE);
}

int KVtogglecheck(const char *menuname, const char *itemname)
{
    int m = 0, i = 0;
    if (!find_item(menuname, itemname, "menu item", &m, &i)) return 0;
    toggle_check(m, i, Popups[m].bg);
    return 1;
}

int KVgetmenuitemnum(const char *menuname, const char *itemname)
{
    int m = 0, i = -1;
    if (!find_item(menuname, itemname, "menu item", &m, &i)) return -1;
    return i;
}

const char *KVgetmenuitemname(const char *menuname, int itemnum)
{
    int m = popup_index(menuname);
    if (m < 0 || itemnum < 0 || itemnum >= Popups[m].numitems) return nullptr;
    return Popups[m].item[itemnum].name;
}

// ---- fields, functions, messages, colours, last control ---------------------------------

int KVgetfieldrect(const char *name, int *x, int *y, int *wd, int *ht, int *color)
{
    FieldType *f = find_field(name);
    if (!f) return 0;
    put_box(*f, x, y, wd, ht);
    put(color, f->color);
    return 1;
}

int KVsetfieldrect(const char *fName, const int *x, const int *y, const int *wd,
                   const int *ht, const int *color)
{
    FieldType *f = find_field(fName);
    if (!f) return 0;
    take_box(*f, x, y, wd, ht);
    take(f->color, color);
    return 1;
}

int KVframefield(const char *window, const char *field, int tlcolor, int brcolor)
{
    int saved = InfState.cw;
    if (window && !KVsetcurrentnamedwindow(window)) return 0;
    if (!field) {
        KVelog(0, "NULL passed to parameter field in KVframefield; \n");
        KVelog(0, "frame not drawn.\n");
        return 0;
    }
    FieldType *f = find_field(field);
    if (!f) return 0;
    drawshadedframe(f->x, f->y, f->wd, f->ht, tlcolor, brcolor);
    KVPsetcurrentwindow(saved);
    return 1;
}

int KVframedragarea(const char *window, const char *dragarea, int tlcolor, int brcolor)
{
    if (!window) {
        KVelog(0, "NULL passed to parameter window in KVframedragarea\n");
        KVelog(0, "frame not drawn.\n");
        return 0;
    }
    if (!dragarea) {
        KVelog(0, "NULL passed to parameter dragarea in KVframedragarea\n");
        KVelog(0, "frame not drawn.\n");
        return 0;
    }
    int saved = InfState.cw, w = 0;
    KVButton *b = find_button(window, dragarea, &w);
    if (!b) return 0;
    KVPsetcurrentwindow(w);
    drawshadedframe(b->x, b->y, b->wd, b->ht, tlcolor, brcolor);
    KVPsetcurrentwindow(saved);
    return 1;
}

int KVactivatefunction(const char *name)
{
    Function *f = find_function(name);
    if (!f) return 0;
    f->active = 1;
    f->itime = -1;
    return 1;
}

int KVdeactivatefunction(const char *name)
{
    Function *f = find_function(name);
    if (!f) return 0;
    f->active = 0;
    return 1;
}

const char *KVgetmsg(const char *name)
{
    int m = getname(InfState.msgs, InfState.nummsgs, name, nullptr);
    if (m < 0 || !InfState.msgs[m].text) return "";
    return InfState.msgs[m].text;
}

int KVsetmsg(const char *name, const char *text)
{
    int m = getname(InfState.msgs, InfState.nummsgs, name, nullptr);
    if (m < 0) return 0;
    char *copy = strdup(text ? text : "");
    if (!copy) return 0;
    std::free(InfState.msgs[m].text);
    InfState.msgs[m].text = copy;
    return 1;
}

int KVwwritenamedmsg(int x, int y, const char *msgname)
{
    int m = getname(InfState.msgs, InfState.nummsgs, msgname, "message");
    if (m < 0) return 0;
    KVwwritemsg(x, y, InfState.msgs[m].text);
    return 1;
}

int KVgetlistcolor(int list, int n)
{
    if (list < 0 || list >= MAX_COLORLISTS || n < 0 || n >= COLORLIST_LEN) return 0;
    return InfState.colorlist[list][n];
}

int KVgetlastcontrol(ControlType *control)
{
    if (!control) return 0;
    const ControlType &last = InfState.lastcontrol;
    control->type = last.type;
    std::memcpy(control->gname, last.gname, sizeof control->gname);
    std::memcpy(control->time, last.time, sizeof control->time);
    if (last.type == WINDOW)
        std::memcpy(control->control.name, last.control.name, sizeof control->control.name);
    else
        control->control.number = last.control.number;
    return 1;
}

void KVclearlastcontrol()
{
    InfState.lastcontrol.type = NONE;
    InfState.lastcontrol.gname[0] = '\0';
    InfState.lastcontrol.control.number = -1;
}
