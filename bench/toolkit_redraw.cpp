// Speed of redrawing a full screen of windows (the expose redraw and the redraw after a
// window goes without backing store), and of opening and closing a popup menu. Two
// screens: the demonstration's interface file (when the source tree has it) and a screen
// built here like the program's own.
#include "toolkit/command_table.h"
#include "toolkit/toolkit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int nothing(const char *, int, int, int) { return 1; }

// Every function name of both interface files, bound to one handler that does nothing.
const IntrFunction Commands[] = {
    {"Press", nothing},     {"Drag", nothing},       {"Item", nothing},       {"Menu", nothing},
    {"RedrawAll", nothing}, {"Shapes", nothing},     {"Options", nothing},    {"Help", nothing},
    {"HelpPrev", nothing},  {"HelpNext", nothing},   {"HelpDone", nothing},   {"About", nothing},
    {"AlertOK", nothing},   {"Canvas", nothing},     {"Pointer", nothing},    {"Minus", nothing},
    {"Plus", nothing},      {"Reset", nothing},      {"ColourList", nothing}, {"ListPrev", nothing},
    {"ListNext", nothing},  {"ShapeItem", nothing},  {"QuitItem", nothing},   {"OptionItem", nothing},
    {"OptionsDone", nothing}, {"KeyFunc", nothing},
};

const std::string DemoFile = std::string(TW_SOURCE_DIR) + "/tests/fixtures/demo/demo.inf";

// A screen like the program's own: a title bar of menu buttons, two views with their
// buttons, arrows, drag areas and decorations, a pick window and the message window.
std::string screen_interface()
{
    std::string s =
        "(red 63 0 0)\n(navy 0 0 30)\n(sand 60 55 40)\n(teal 0 40 40)\n"
        "BUTTONSTUFF(black 1 white dgray)\nHIGHLIGHT(lblue)\n"
        "POPUP(Menu 10 30 black dgray lgray black 0)\n";
    for (int i = 0; i < 8; i++)
        s += "PLABEL(Item" + std::to_string(i) + " 1 Item |Menu choice " + std::to_string(i) + "|)\n";
    s += "WINDOW(root 0 0 640 480 black lgray black 0 0 0)\n"
         "LABEL(470 18 navy |Tarnwick| white)\n";
    for (int i = 0; i < 6; i++)
        s += "BUTTON(Top" + std::to_string(i) + " |Menu " + std::to_string(i) + "| " +
             std::to_string(10 + 70 * i) + " 4 64 20 black dgray lgray @Menu 1 1 0 Center)\n";
    const char *views[] = {"Upper 0 30 640 195", "Lower 0 225 640 195"};
    for (int v = 0; v < 2; v++) {
        s += std::string("WINDOW(") + views[v] + " black white navy 2 0 0)\n";
        for (int i = 0; i < 10; i++)
            s += "BUTTONS(B" + std::to_string(i) + " |Rank@Value| " + std::to_string(8 + 62 * i) +
                 " 160 58 28 navy red sand Press 1 1 0 Center)\n";
        s += "BUTTON(Up |\\^| 610 10 20 20 black dgray lgray Press 1 1 1 Center)\n"
             "BUTTON(Down |\\v| 610 130 20 20 black dgray lgray Press 1 1 1 Center)\n"
             "DRAGAREA(Area 10 10 590 140 white Drag 1)\n"
             "RECT(9 9 592 142 black 1 none)\nLINE(10 80 600 80 1 teal)\n"
             "LABELS(12 22 navy |Value|)\nLABELS(560 148 navy |Rank|)\n";
    }
    s += "WINDOW(message 0 420 640 60 navy white black 2 0 0)\n"
         "WINDOW(PickList 120 60 400 300 black sand navy 3 0 2)\n"
         "LABEL(20 25 navy |Pick a statistic| white)\n"
         "DRAGAREA(Left 10 40 180 220 white Drag 1)\nDRAGAREA(Right 210 40 180 220 white Drag 1)\n"
         "BUTTON(Done |Done| 20 268 80 24 black dgray lgray Press 1 1 0 Center)\n"
         "BUTTON(Cancel |Cancel| 300 268 80 24 black dgray lgray Press 1 0 0 Center)\n";
    return s;
}

enum Screen { NO_SCREEN, DEMO, BUILT };

// Starts the toolkit on one of the two screens and shows its windows (the last one over
// the others, saving what it covers). False when the screen is not available.
bool start_toolkit(Screen which)
{
    static Screen current = NO_SCREEN;
    if (which == current) return true;
    if (which == DEMO && !std::filesystem::exists(DemoFile)) return false;
    setenv("TARNWICK_HEADLESS", "1", 1);
    // A directory of its own for error.log and the interface file, removed at exit.
    static std::string dir;
    if (dir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tarnwick-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return false;
        dir = tmpl;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
            std::filesystem::remove_all(dir, ec);
        });
    }
    std::filesystem::current_path(dir);
    if (current != NO_SCREEN) KVreset_toolkit();
    current = which;
    KVregistercommands(Commands, sizeof Commands / sizeof Commands[0]);
    if (which == DEMO) {
        KVinterfaceinit("bench", DemoFile.c_str(), BSTORE, "w", 16, 0, nullptr);
        KVdrawnamedwindow("root", 0, 0);
        KVdrawnamedwindow("message", 0, 0);
        KVdrawnamedwindow("help", BSTORE, 1);
    } else {
        std::ofstream("bench.inf") << screen_interface();
        KVinterfaceinit("bench", "bench.inf", BSTORE, "w", 16, 0, nullptr);
        KVdrawnamedwindow("root", 0, 0);
        KVdrawnamedwindow("Upper", 0, 0);
        KVdrawnamedwindow("Lower", 0, 0);
        KVdrawnamedwindow("message", 0, 0);
        KVdrawnamedwindow("PickList", BSTORE, 1);
    }
    if (const char *shots = std::getenv("TW_SCREENSHOT_DIR"))
        KVPsave_png((std::string(shots) + (which == DEMO ? "/redraw_demo.png" : "/redraw_built.png")).c_str());
    return true;
}

void BM_RedrawActiveWindows(benchmark::State &state)
{
    if (!start_toolkit(static_cast<Screen>(state.range(0)))) {
        state.SkipWithError("the demonstration's interface file is not in the source tree");
        return;
    }
    for (auto _ : state) KVredrawactivewindows();
    int windows = 0, buttons = 0;
    for (int w = 0; w < InfState.numwindows; w++)
        if (Win[w].active) {
            windows++;
            buttons += Win[w].numbuttons;
        }
    state.counters["windows"] = windows;
    state.counters["buttons"] = buttons;
}
BENCHMARK(BM_RedrawActiveWindows)->Arg(DEMO)->Arg(BUILT)->ArgName("screen")->Unit(benchmark::kMicrosecond);

void BM_OpenAndClosePopupMenu(benchmark::State &state)
{
    start_toolkit(BUILT);
    for (auto _ : state) {
        KVcreatenamedpopup("Menu");
        removepopup();
    }
}
BENCHMARK(BM_OpenAndClosePopupMenu)->Unit(benchmark::kMicrosecond);

void BM_DrawLabelledButton(benchmark::State &state)
{
    start_toolkit(BUILT);
    int w = getname(Win, InfState.numwindows, "Upper", "window");
    for (auto _ : state) drawbutton(w, 0, 0);
}
BENCHMARK(BM_DrawLabelledButton)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
