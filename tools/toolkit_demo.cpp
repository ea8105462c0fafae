// A demonstration of the interface toolkit: one screen (tests/fixtures/demo/demo.inf) with
// ordinary, repeatable, disabled and menu buttons, a canvas drag area, a list of colours,
// a popup menu, a check list, paged help, an alert, the message window, a key function
// and an active function. Every handler call is printed on standard output, one a line,
// so a replayed session can be checked.
//
//   toolkit_demo [--headless] [--script FILE] [--data DIR]
//
// --data names the folder holding demo.inf, demo.hlp and version.txt (default: the
// working directory). error.log is written to the working directory.
#include "toolkit/event_loop.h"
#include "toolkit/interface_model.h"
#include "toolkit/lists.h"
#include "toolkit/log.h"
#include "toolkit/toolkit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string DataDir = ".";
std::string path_of(const char *name) { return DataDir + "/" + name; }

// ---- what the screen shows -----------------------------------------------------------------

enum ShapeKind { SQUARE, CIRCLE };

struct Shape {
    ShapeKind kind;
    int colour;
    int x, y, wd, ht;  // relative to the canvas
};

// The canvas drag area on root.
constexpr int CanvasX = 20, CanvasY = 70, CanvasWd = 300, CanvasHt = 220;
constexpr int ColoursPerPage = 10;

std::vector<Shape> Shapes;
ShapeKind CurrShape = SQUARE;
int CurrColour = 0;
bool GridOn = true;  // the check list's first item starts checked
bool FastRepeat = false;
int Count = 0;
std::string Typed;
int ColourListHandle = -1;
int ColourPage = 1;
bool HelpUp = false, AboutUp = false;
int DragX0 = 0, DragY0 = 0, DragX1 = 0, DragY1 = 0;  // the rubber band, canvas-relative
bool BandShown = false;
bool Dragging = false;
bool CanvasStale = false;
int PointerX = -1, PointerY = -1;

void log_call(const char *what, const char *name, int x, int y, int code)
{
    std::printf("%s %s %d %d %d\n", what, name && *name ? name : "-", x, y, code);
    std::fflush(stdout);
}

// The palette's colours, by index.
const char *colour_name(int i) { return i >= 0 && i < 16 && Colorlist[i] ? Colorlist[i] : ""; }

int colour_count()
{
    int n = 0;
    while (n < 16 && Colorlist[n]) n++;
    return n;
}

// While the help or alert window is up, root's readouts lie beneath it.
bool covered() { return HelpUp || AboutUp; }

// Text in a field of root, cleared to the window's face first.
void write_field(const char *field, const char *text)
{
    int x, y, wd, ht, colour;
    KVgetfieldrect(field, &x, &y, &wd, &ht, &colour);
    char saved[81];
    KVgetcurrentwindowname(saved);
    KVsetcurrentnamedwindow("root");
    int old = KVgetcolor();
    KVwclearrect(x - 1, y - 1, wd + 2, ht + 2);
    KVsetcolor(colour);
    KVsetfont(SMALL);
    KVwwritemsg(x, y + 12, text);
    KVsetcolor(old);
    KVsetcurrentnamedwindow(saved);
}

void show_count()
{
    int x, y, wd, ht, colour;
    KVgetfieldrect("CountField", &x, &y, &wd, &ht, &colour);
    KVsetcurrentnamedwindow("root");
    KVsetcolor(KVconvertcolor("white"));
    KVwfillrect(x, y, wd, ht);
    KVsetcolor(colour);
    KVwdrawrect(x, y, wd, ht);
    KVsetfont(LARGE);
    KVwwriteint(8, x + 4, y + 16, Count);
}

void show_drawing()
{
    char text[120];
    std::snprintf(text, sizeof text, "%s in %s", CurrShape == SQUARE ? "Square" : "Circle",
                  colour_name(CurrColour));
    write_field("DrawField", text);
}

// Drawing on the canvas is clipped to it.
void clip_to_canvas() { KVPset_clip_rect(CanvasX, CanvasY, CanvasWd, CanvasHt); }
void unclip() { KVsetcurrentnamedwindow("root"); }

void draw_shape(const Shape &s)
{
    KVsetcolor(s.colour);
    if (s.kind == SQUARE)
        KVwfillrect(CanvasX + s.x, CanvasY + s.y, s.wd, s.ht);
    else
        KVwfillellipse(CanvasX + s.x, CanvasY + s.y, s.wd, s.ht);
}

void draw_canvas()
{
    KVsetcurrentnamedwindow("root");
    clip_to_canvas();
    KVsetlinesize(1);
    KVsetcolor(KVconvertcolor("white"));
    KVwfillrect(CanvasX, CanvasY, CanvasWd, CanvasHt);
    if (GridOn) {
        KVsetcolor(KVconvertcolor("cream"));
        for (int x = 20; x < CanvasWd; x += 20) KVwdrawline(CanvasX + x, CanvasY, CanvasX + x, CanvasY + CanvasHt);
        for (int y = 20; y < CanvasHt; y += 20) KVwdrawline(CanvasX, CanvasY + y, CanvasX + CanvasWd, CanvasY + y);
    }
    for (const Shape &s : Shapes) draw_shape(s);
    BandShown = false;
    unclip();
}

// The rubber band is drawn by exclusive-or, so drawing it again takes it away.
void toggle_band()
{
    clip_to_canvas();
    int x = DragX0 < DragX1 ? DragX0 : DragX1, y = DragY0 < DragY1 ? DragY0 : DragY1;
    int wd = DragX0 < DragX1 ? DragX1 - DragX0 : DragX0 - DragX1;
    int ht = DragY0 < DragY1 ? DragY1 - DragY0 : DragY0 - DragY1;
    KVdrawxorbox(CanvasX + x, CanvasY + y, wd + 1, ht + 1);
    BandShown = !BandShown;
    unclip();
}

void set_list_buttons()
{
    int pages = (colour_count() + ColoursPerPage - 1) / ColoursPerPage;
    if (ColourPage > 1)
        KVenablebutton("root", "ListPrev", 1);
    else
        KVdisablebutton("root", "ListPrev", 1);
    if (ColourPage < pages)
        KVenablebutton("root", "ListNext", 1);
    else
        KVdisablebutton("root", "ListNext", 1);
}

// The list's page on a clean area (a page shorter than the one before leaves no trace).
void draw_list()
{
    char saved[81];
    KVgetcurrentwindowname(saved);
    KVsetcurrentnamedwindow("root");
    int x, y, wd, ht, status, bg;
    KVgetdragareaspecs("root", "ColourList", &x, &y, &wd, &ht, &status, &bg);
    KVsetcolor(bg);
    KVwfillrect(x, y, wd, ht);
    KVlistpage(ColourListHandle, ColourPage);
    KVsetcurrentnamedwindow(saved);
}

void show_list_page(int page)
{
    int pages = (colour_count() + ColoursPerPage - 1) / ColoursPerPage;
    if (page < 1 || page > pages) {
        KVbell();
        return;
    }
    ColourPage = page;
    draw_list();
    set_list_buttons();
}

// ---- list callbacks ------------------------------------------------------------------------

int list_page_size(int, int pagenum)
{
    int left = colour_count() - (pagenum - 1) * ColoursPerPage;
    return left < 0 ? 0 : left < ColoursPerPage ? left : ColoursPerPage;
}

const char *list_label(int item) { return colour_name(item); }

void list_text(int, int item)
{
    // Each name in its own colour, but the light ones in black.
    bool light = item == 1 || item == 4 || item == 7 || item == 9 || item == 10;
    KVsetcolor(light ? 0 : item);
    KVsetfont(SMALL);
}

void list_in(int item)
{
    std::printf("list in %d\n", item);
    std::fflush(stdout);
    write_field("UnderField", list_label(item));
}

void list_out()
{
    std::printf("list out\n");
    std::fflush(stdout);
    write_field("UnderField", "");
}

void list_click(int item)
{
    std::printf("list click %d %s\n", item, list_label(item));
    std::fflush(stdout);
    CurrColour = item;
    show_drawing();
}

// ---- handlers -----------------------------------------------------------------------------

int h_redraw(const char *, int, int, int)
{
    PointerX = PointerY = -1;  // the active function writes the readout again
    KVredrawactivewindows();
    draw_canvas();
    show_count();
    draw_list();
    show_drawing();
    write_field("KeysField", Typed.c_str());
    KVdisplayversion(path_of("version.txt").c_str());
    KVdisplayhelpmessage(-1);
    // Windows above root lie on top of what was just drawn: draw them again.
    if (HelpUp) KVdohelpscreens(path_of("demo.hlp").c_str(), CurrPage, BSTORE, 2);
    if (AboutUp) KValert(-1, BSTORE, "About1", "About2", "About3", "");
    return 1;
}

int h_shapes(const char *name, int x, int y, int code)
{
    log_call("Shapes", name, x, y, code);
    KVdisplayhelpmessage(3);
    return 1;
}

int h_options(const char *name, int x, int y, int code)
{
    log_call("Options", name, x, y, code);
    KVdisplayhelpmessage(4);
    return 1;
}

int h_help(const char *name, int x, int y, int code)
{
    log_call("Help", name, x, y, code);
    HelpUp = true;
    KVdohelpscreens(path_of("demo.hlp").c_str(), FirstPage, BSTORE, 2);
    return 1;
}

int h_helpprev(const char *name, int x, int y, int code)
{
    log_call("HelpPrev", name, x, y, code);
    KVdohelpscreens(path_of("demo.hlp").c_str(), PrevPage, BSTORE, 2);
    return 1;
}

int h_helpnext(const char *name, int x, int y, int code)
{
    log_call("HelpNext", name, x, y, code);
    KVdohelpscreens(path_of("demo.hlp").c_str(), NextPage, BSTORE, 2);
    return 1;
}

int h_helpdone(const char *name, int x, int y, int code)
{
    log_call("HelpDone", name, x, y, code);
    HelpUp = false;
    KVremovenamedwindow("help");
    KVdisplayhelpmessage(1);
    return 1;
}

int h_about(const char *name, int x, int y, int code)
{
    log_call("About", name, x, y, code);
    AboutUp = true;
    KValert(1, BSTORE, "About1", "About2", "About3", "");
    return 1;
}

int h_alertok(const char *name, int x, int y, int code)
{
    log_call("AlertOK", name, x, y, code);
    AboutUp = false;
    KVremovenamedwindow("alert");
    return 1;
}

int h_canvas(const char *name, int x, int y, int code)
{
    if (code == MOUSE_INSIDE) {
        // The drag function hears of a drag only at the first move after the press; the
        // band starts where the pointer was last inside before it.
        if (!Dragging) {
            DragX0 = x;
            DragY0 = y;
        }
        return 1;
    }
    log_call("Canvas", name, x, y, code);
    switch (code) {
    case DRAG_INIT:
        Dragging = true;
        DragX1 = x;
        DragY1 = y;
        toggle_band();
        break;
    case DRAG_PROCESS:
        if (BandShown) toggle_band();
        DragX1 = x;
        DragY1 = y;
        toggle_band();
        break;
    case DRAG_FINAL: {
        Dragging = false;
        if (BandShown) toggle_band();
        Shape s{CurrShape, CurrColour, DragX0 < x ? DragX0 : x, DragY0 < y ? DragY0 : y,
                (DragX0 < x ? x - DragX0 : DragX0 - x) + 1, (DragY0 < y ? y - DragY0 : DragY0 - y) + 1};
        Shapes.push_back(s);
        clip_to_canvas();
        draw_shape(s);
        unclip();
        break;
    }
    case MOUSE_CLICK: {
        Shape s{CurrShape, CurrColour, x - 6, y - 6, 13, 13};
        Shapes.push_back(s);
        clip_to_canvas();
        draw_shape(s);
        unclip();
        break;
    }
    default:
        break;
    }
    return 1;
}

// The active function: the pointer's screen position, written when it changed.
int h_pointer(const char *, int x, int y, int)
{
    if ((x == PointerX && y == PointerY) || covered()) return 1;
    PointerX = x;
    PointerY = y;
    char text[40];
    std::snprintf(text, sizeof text, "%d, %d", x, y);
    write_field("PointerField", text);
    return 1;
}

int h_count(const char *what, const char *name, int delta)
{
    log_call(what, name, 0, 0, 0);
    Count = delta ? Count + delta : 0;
    show_count();
    return 1;
}

int h_minus(const char *name, int, int, int) { return h_count("Minus", name, -1); }
int h_plus(const char *name, int, int, int) { return h_count("Plus", name, 1); }
int h_reset(const char *name, int, int, int) { return h_count("Reset", name, 0); }

int h_colourlist(const char *name, int x, int y, int code)
{
    if (code != MOUSE_INSIDE) log_call("ColourList", name, x, y, code);
    KVhandlelist(ColourListHandle, x, y, code);
    return 1;
}

int h_listprev(const char *name, int x, int y, int code)
{
    log_call("ListPrev", name, x, y, code);
    show_list_page(ColourPage - 1);
    return 1;
}

int h_listnext(const char *name, int x, int y, int code)
{
    log_call("ListNext", name, x, y, code);
    show_list_page(ColourPage + 1);
    return 1;
}

int h_shapeitem(const char *name, int x, int y, int code)
{
    log_call("ShapeItem", name, x, y, code);
    CurrShape = std::strcmp(name, "Circle") == 0 ? CIRCLE : SQUARE;
    show_drawing();
    return 1;
}

int h_quititem(const char *name, int x, int y, int code)
{
    log_call("QuitItem", name, x, y, code);
    KVquit(nullptr);
    return 1;
}

int h_optionitem(const char *name, int x, int y, int code)
{
    log_call("OptionItem", name, x, y, code);
    if (std::strcmp(name, "Grid") == 0) {
        // The open menu lies over the canvas: it is drawn again when the menu closes.
        GridOn = !GridOn;
        CanvasStale = true;
    } else {
        FastRepeat = !FastRepeat;
        InfState.speedup = FastRepeat ? 4 : 1;
    }
    return 1;
}

int h_optionsdone(const char *name, int x, int y, int code)
{
    log_call("OptionsDone", name, x, y, code);
    if (CanvasStale) draw_canvas();
    CanvasStale = false;
    return 1;
}

int h_key(const char *name, int x, int y, int code)
{
    log_call("Key", name, x, y, code);
    if (code == 17) KVquit(nullptr);  // Control-Q ends the demonstration at once
    if (covered()) return 1;
    if (code == KVK_UP)
        show_list_page(ColourPage - 1);
    else if (code == KVK_DOWN)
        show_list_page(ColourPage + 1);
    else if (code == KVK_BACKSPACE) {
        if (!Typed.empty()) Typed.pop_back();
    } else if (code == KVK_ENTER)
        Typed.clear();
    else if (code >= 32 && code < 127 && Typed.size() < 36)
        Typed.push_back(static_cast<char>(code));
    write_field("KeysField", Typed.c_str());
    return 1;
}

const IntrFunction Commands[] = {
    {"RedrawAll", h_redraw},   {"Shapes", h_shapes},         {"Options", h_options},
    {"Help", h_help},          {"HelpPrev", h_helpprev},     {"HelpNext", h_helpnext},
    {"HelpDone", h_helpdone},  {"About", h_about},           {"AlertOK", h_alertok},
    {"Canvas", h_canvas},      {"Pointer", h_pointer},       {"Minus", h_minus},
    {"Plus", h_plus},          {"Reset", h_reset},           {"ColourList", h_colourlist},
    {"ListPrev", h_listprev},  {"ListNext", h_listnext},     {"ShapeItem", h_shapeitem},
    {"QuitItem", h_quititem},  {"OptionItem", h_optionitem}, {"OptionsDone", h_optionsdone},
    {"KeyFunc", h_key},
};

}  // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            KVPset_headless(1);
        } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            KVPset_session_script(argv[++i]);
        } else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            DataDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--headless] [--script FILE] [--data DIR]\n", argv[0]);
            return 2;
        }
    }
    // The program ends from inside the loop (quit, Control-Q); the model lives until then.
    std::atexit([] {
        KVreset_lists();
        KVreset_interface_model();
    });
    KVregistercommands(Commands, sizeof Commands / sizeof Commands[0]);
    KVinterfaceinit("Toolkit demonstration", path_of("demo.inf").c_str(), BSTORE, "w", 16, argc,
                    argv);
    ColourListHandle = KVlistsetup("root", "ColourList", 2, "ColourCell", 4, 2, JUST_LEFT,
                                   list_page_size, list_label, list_text, list_in, list_out,
                                   list_click);
    CurrColour = KVconvertcolor("navy");
    KVactivatefunction("Pointer");
    KVcharfunc("KeyFunc");
    KVdisplayhelpmessage(1);
    KVinterface();
    return 0;
}
