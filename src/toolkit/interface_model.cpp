#include "toolkit/interface_model.h"

#include "toolkit/keyword_reader.h"
#include "toolkit/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

char nullString[1] = "";
InterfaceModel Model;

const char *const Std_Colorlist[] = {"black", "white", nullptr};
const char *const Dflt_Colorlist[] = {"dgray", "mgray", "lgray", "bluegray", "lblue", "peach",
                                      nullptr};
const unsigned char dflt_rgb[][3] = {
    {0, 0, 0},   {63, 63, 63}, {50, 45, 45}, {30, 30, 55},
    {53, 53, 53}, {0, 50, 50}, {10, 10, 55}, {63, 47, 50},
};
// A colour for each name of the two lists (each ends with an empty pointer).
static_assert(std::size(dflt_rgb) == NUM_DEFAULT_COLORS &&
                  std::size(Std_Colorlist) - 1 + std::size(Dflt_Colorlist) - 1 == NUM_DEFAULT_COLORS,
              "the default colours' names out of step with their values");

char *str_dup(const char *text)
{
    if (!text) return nullptr;
    size_t n = std::strlen(text) + 1;
    char *copy = static_cast<char *>(std::malloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

void free_window(KVWindow &w)
{
    std::free(w.name);
    for (KVButton &b : w.wb) {
        std::free(b.name);
        std::free(b.text);
    }
    for (GraphicType &g : w.graphics) std::free(g.text);
    w = KVWindow{};
}

void free_popup(Popupmenu &p)
{
    std::free(p.name);
    for (Menuitem &m : p.item) {
        std::free(m.name);
        std::free(m.text);
    }
    p = Popupmenu{};
}

void free_interface_tables()
{
    for (KVWindow &w : Win) free_window(w);
    for (Popupmenu &p : Popups) free_popup(p);
    Win.clear();
    Popups.clear();
    for (FieldType &f : InfState.fields) std::free(f.name);
    for (Message &m : InfState.msgs) {
        std::free(m.name);
        std::free(m.text);
    }
    for (Function &f : InfState.funcs) std::free(f.name);
    InfState.fields.clear();
    InfState.msgs.clear();
    InfState.funcs.clear();
    InfState.numwindows = InfState.numpopups = 0;
    InfState.numfields = InfState.nummsgs = InfState.numfuncs = 0;
}

void free_aliases()
{
    for (int i = 0; i <= MAX_ALIASES; i++) {
        if (Alias[i] != nullString) std::free(Alias[i]);
        if (Acolor[i] != nullString) std::free(Acolor[i]);
        Alias[i] = Acolor[i] = nullString;
    }
}

void KVreset_interface_model()
{
    // A function rather than one assignment: the model's names and texts are freed first.
    free_interface_tables();
    free_aliases();
    for (char *c : Colorlist) std::free(c);
    Model = InterfaceModel{};
    // As KVinterfaceinit sets them, for a model read again after the reset.
    InfState.level = 1;
    InfState.speedup = 1;
    InfState.cb = -1;
    InfState.activepopupwindow = -1;
    InfState.lastcontrol.type = NONE;
    InfState.lastcontrol.control.number = -1;
}

int getname_miss(const char *wanted, const char *kind)
{
    if (kind) KVelog(-1, "getname: Couldn't find |%s| named |%s|\n", kind, wanted ? wanted : "");
    return -1;
}

const IntrFunction *getfunctionptr(const char *name)
{
    if (name && name[0] == '@') name++;
    int i = getname(KVcommandtable(), KVnumcommands(), name, "function");
    return i < 0 ? nullptr : &KVcommandtable()[i];
}

// Looks name up among the colours, then among the aliases. Returns the colour index, or -1
// with *alias_hit telling whether an alias matched (its colour then being missing).
static int resolve_color(char *const *alias, char *const *acolor, const char *name,
                         bool *alias_hit)
{
    *alias_hit = false;
    int c = KViselword(name, Colorlist);
    if (c >= 0) return c;
    int a = KViselword(name, alias);
    if (a < 0) return -1;
    *alias_hit = true;
    return KViselword(acolor[a], Colorlist);
}

int convertcolor(char *const *alias, char *const *acolor, const char *name)
{
    bool alias_hit;
    int c = resolve_color(alias, acolor, name, &alias_hit);
    if (c < 0)
        KVelog(-1, "convertcolor: color alias not found.\n\tAlias = |%s|\n", name ? name : "");
    return c;
}

int KVconvertcolor(const char *name)
{
    bool alias_hit;
    int c = resolve_color(Alias, Acolor, name, &alias_hit);
    if (c >= 0) return c;
    return alias_hit ? 15 : 255;
}

int pickitemslot(int y, int menu)
{
    if (menu < 0 || menu >= static_cast<int>(Popups.size())) return -1;
    // Wide arithmetic: a menu origin from the file may lie anywhere in the int range.
    return static_cast<int>((static_cast<long long>(y) - Popups[menu].y - 3) / 15);
}

int pickitem(int y, int menu)
{
    if (menu < 0 || menu >= static_cast<int>(Popups.size())) return -1;
    const Popupmenu &p = Popups[menu];
    long long count = static_cast<long long>(pickitemslot(y, menu)) + 1;
    int n = static_cast<int>(p.item.size());
    if (p.numitems < n) n = p.numitems;
    for (int i = 0; i < n; i++) {
        if (p.item[i].active == INVISIBLE) continue;
        if (--count == 0) return i;
    }
    return -1;
}

static void copy_name(char *dst, const char *src)
{
    std::snprintf(dst, KV_NAME_LEN, "%s", src ? src : "");
}

void setlastcontrol(controlgrouptype type, const char *gname, const char *cname, int number)
{
    ControlType &lc = InfState.lastcontrol;
    lc.type = type;
    copy_name(lc.gname, gname);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local))
        std::strftime(lc.time, sizeof lc.time, "%H:%M:%S", &local);
    else
        lc.time[0] = '\0';
    switch (type) {
    case WINDOW: copy_name(lc.control.name, cname); break;
    case MENU: lc.control.number = number; break;
    default: lc.control.number = -1; break;
    }
}
