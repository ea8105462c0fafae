// The interface model: windows with their buttons, drag areas and decorations, popup menus
// with their items, fields, messages, bound functions, colours, aliases and colour lists,
// and the toolkit's global state. The interface file fills it at start-up
// (interface_file.h); everything else reads and changes it by name.
#pragma once

#include "platform/platform.h"
#include "toolkit/command_table.h"

#include <vector>

constexpr int KV_NAME_LEN = 81;     // names and short texts, with the terminator
constexpr int MAX_COLORS = 256;     // palette entries of the largest display mode
constexpr int MAX_ALIASES = 50;
constexpr int MAX_COLORLISTS = 5;
constexpr int COLORLIST_LEN = 5;
constexpr int NUM_BSTORE_SLOTS = 6; // slots 1 to 5 are used
constexpr int NUM_DEFAULT_COLORS = 8;

// Fixed underlying types: the interface file may store any integer in these fields.
enum ButtonStatusType : int { ENABLED = 1, DISABLED = 0, INVISIBLE = -1, TMP_DISABLED = -2 };
enum ArrowSymType : int {
    NO_ARROW_SYM = 0,
    UP_ARROW_SYM = '^',
    DOWN_ARROW_SYM = 'v',
    LEFT_ARROW_SYM = '<',
    RIGHT_ARROW_SYM = '>'
};
enum BtnLabPosType : int { LEFT = 'L', CENTER = 'C', RIGHT = 'R' };
enum controlgrouptype : int { NONE = 0, WINDOW = 1, MENU = 2 };
enum graphicsmodetype { G640x480x16 = 16, G640x480x256 = 256 };

// Buttons and drag areas of a window.
struct KVButton {
    char *name;
    char *text;  // may hold one '@' (two lines); "@@" means no label; empty for a drag area
    ArrowSymType arrow;
    int x, y;    // relative to the window's corner
    int wd, ht;
    int popupmenunum;  // popup menu the button opens, -1 for none
    FontSizeType tsize;  // label font
    ButtonStatusType active;
    // The look last put on screen (INVISIBLE when erased or never drawn): a button drawn
    // disabled takes no click, whatever its status became since.
    ButtonStatusType drawn = INVISIBLE;
    unsigned char efgcolor, dfgcolor, bgcolor;
    const IntrFunction *func;
    int border;
    int repeatable;
    int depressed;
    int drag;
    BtnLabPosType labpos;
};

// Decorations of a window: lines, rectangles and labels.
struct GraphicType {
    int x, y, wd, ht;  // a line runs from (x, y) to (wd, ht)
    unsigned char color;
    unsigned char shadowcolor;  // labels: 255 means no shadow
    char type;         // 1, 2 lines; 3, 4 rectangles; 6 large label; 7 small label
    char attrib;       // 1: filled
    char *text;
};
using Graphic = GraphicType;

struct KVWindow {
    char *name;
    int active;         // 0, or the stacking level at which it is shown
    int bstore_to_use;  // backing-store slot 1..5, 0 for none
    int bstore;
    int popup;
    int x, y;
    int wd, ht;
    unsigned char fgcolor, bgcolor, bordercolor;
    int bordersize;
    int numbuttons;
    std::vector<KVButton> wb;
    int numgraphics;
    std::vector<GraphicType> graphics;
};

struct Menuitem {
    char *name;
    char *text;
    ButtonStatusType active;  // INVISIBLE items take no slot in the menu
    int checked;
    const IntrFunction *func;
};

struct Popupmenu {
    char *name;
    int active;
    int checklist;
    unsigned char enablefg, disablefg, bg, bcolor;
    int x, y;
    int wd;  // widest item text in the large font + 10 (+ 10 for a check list)
    int ht;  // set each time the menu opens
    int numitems;
    std::vector<Menuitem> item;
    const IntrFunction *func;  // called when the menu is dismissed without a choice; may be empty
};

struct FieldType {
    char *name;
    int x, y, wd, ht;
    unsigned char color;
};
using Field = FieldType;

struct Message {
    char *name;
    char *text;
};

struct Function {
    char *name;
    int dtime;
    int itime;
    int mouse_off;
    int active;
    const IntrFunction *func;
};

struct BackingStoreSlot {
    int inuse;
};

struct ControlType {
    controlgrouptype type;
    char gname[KV_NAME_LEN];
    char time[KV_NAME_LEN];
    union {
        char name[KV_NAME_LEN];
        int number;
    } control;
};

struct Iconfig {
    int level;
    int speedup;
    int cw;
    int cb;
    unsigned char colorlist[MAX_COLORLISTS][COLORLIST_LEN];
    unsigned char highlight;
    int numwindows;
    int numpopups;
    int activepopupwindow;
    int buttonborder;
    int buttonTLcolor;
    int buttonBRcolor;
    int diagonals;
    int numfields;
    std::vector<FieldType> fields;
    int nummsgs;
    std::vector<Message> msgs;
    int numfuncs;
    std::vector<Function> funcs;
    int winbstore;
    BackingStoreSlot backingstore[NUM_BSTORE_SLOTS];
    ControlType lastcontrol;
    const IntrFunction *keyfunc;
    // Empty means the toolkit's own KVredrawactivewindows; REDRAWFUNC names another.
    const IntrFunction *redrawfunc;
};

extern char nullString[1];  // the empty text that ends the alias lists

// The interface model: everything the interface file defines, read at start-up and changed
// by the operations. KVreset_interface_model frees its texts and puts it back.
struct InterfaceModel {
    Iconfig InfState{};
    std::vector<KVWindow> Win;      // InfState.numwindows entries, file order
    std::vector<Popupmenu> Popups;  // InfState.numpopups entries, file order
    // Colours: Colorlist[i] names palette entry i; the list ends at the first empty pointer.
    char *Colorlist[MAX_COLORS + 1] = {};
    unsigned char Interface_Palette[MAX_COLORS * 3] = {};  // red, green, blue; 0..63 each
    // Alias[i] stands for the colour named Acolor[i]; the list ends at an entry pointing to
    // nullString (or at an empty pointer).
    char *Alias[MAX_ALIASES + 1] = {nullString};
    char *Acolor[MAX_ALIASES + 1] = {nullString};
    int GraphicsMode = G640x480x16;  // 16 or 256 palette entries
};
extern InterfaceModel Model;
inline constexpr Iconfig &InfState = Model.InfState;
inline constexpr std::vector<KVWindow> &Win = Model.Win;
inline constexpr std::vector<Popupmenu> &Popups = Model.Popups;
inline constexpr char *(&Colorlist)[MAX_COLORS + 1] = Model.Colorlist;
inline constexpr unsigned char (&Interface_Palette)[MAX_COLORS * 3] = Model.Interface_Palette;
inline constexpr char *(&Alias)[MAX_ALIASES + 1] = Model.Alias;
inline constexpr char *(&Acolor)[MAX_ALIASES + 1] = Model.Acolor;
inline constexpr int &GraphicsMode = Model.GraphicsMode;

// The eight default colours: black and white (never changed by an interface file), then
// six that a file may redefine or replace.
extern const char *const Std_Colorlist[];
extern const char *const Dflt_Colorlist[];
extern const unsigned char dflt_rgb[NUM_DEFAULT_COLORS][3];

// Frees the whole model and puts every table and InfState back to the state of a program
// that never read an interface file (GraphicsMode 16, no command table change).
void KVreset_interface_model();

// Frees one record's names and texts (and its buttons' or items'), leaving it empty.
void free_window(KVWindow &w);
void free_popup(Popupmenu &p);
// Frees and empties the windows, popup menus, fields, messages and functions.
void free_interface_tables();
// Frees every alias and leaves the alias list empty.
void free_aliases();

// A heap copy of text (free with free()), or an empty pointer when memory is exhausted.
char *str_dup(const char *text);

// Reports a failed lookup of wanted among the records of one kind: fatal
// "getname: Couldn't find |kind| named |wanted|" when kind is given; returns -1.
int getname_miss(const char *wanted, const char *kind);

// Index of the first of count records whose name matches wanted without regard to case;
// -1 when none does (fatal when kind is given, see getname_miss). Records without a name
// (not yet filled) never match.
template <class Rec>
int getname(const Rec *table, int count, const char *wanted, const char *kind);

template <class Rec>
int getname(const std::vector<Rec> &table, int count, const char *wanted, const char *kind)
{
    if (count > static_cast<int>(table.size())) count = static_cast<int>(table.size());
    return getname(table.data(), count, wanted, kind);
}

// The binding of a function name in the registered command table (its row, which
// KVcallfunction calls); one leading '@' is skipped. A name that is not there is fatal
// (kind "function").
const IntrFunction *getfunctionptr(const char *name);

// Colour index of a colour name or of an alias of one; fatal when it resolves to nothing.
// Used while reading the interface file.
int convertcolor(char *const *alias, char *const *acolor, const char *name);

// The same lookup at run time, never fatal: 255 for an unknown name, 15 for an alias whose
// colour is missing.
int KVconvertcolor(const char *name);

// Slot (row) of popup menu `menu` under screen row y, and the item shown in that slot
// (-1 when the slot is past the visible items).
int pickitemslot(int y, int menu);
int pickitem(int y, int menu);

// Records the last control the user worked: a button of a window (WINDOW, cname), an item
// of a menu (MENU, number) or nothing (NONE), stamped with the local time.
void setlastcontrol(controlgrouptype type, const char *gname, const char *cname, int number);

// ---- template definitions ---------------------------------------------------------------
template <class Rec>
int getname(const Rec *table, int count, const char *wanted, const char *kind)
{
    if (wanted) {
        for (int i = 0; i < count; i++)
            if (table[i].name && KVstricmp(table[i].name, wanted) == 0) return i;
    }
    return getname_miss(wanted, kind);
}
