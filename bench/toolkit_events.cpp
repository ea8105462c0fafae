// Speed of the event loop: one KVPdo_one_event for a pointer move over a window of 40
// buttons and drag areas (20 of each, in a grid), headless. The move alternates between two
// points, so every event moves the pointer and runs the inside and outside passes.
#include "toolkit/command_table.h"
#include "toolkit/event_loop.h"
#include "toolkit/toolkit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

int Notices = 0;

int h_button(const char *, int, int, int) { return 1; }
int h_drag(const char *, int, int, int)
{
    Notices++;
    return 1;
}

const IntrFunction Commands[] = {{"Press", h_button}, {"Drag", h_drag}};

// Ten columns of 60 by 40 cells, rows alternating buttons and drag areas.
std::string interface_text()
{
    std::string text = "WINDOW(root 0 0 640 480 black lgray black 0 1 0)\n";
    for (int i = 0; i < 40; i++) {
        int x = 10 + 62 * (i % 10), y = 10 + 60 * (i / 10);
        std::string n = std::to_string(i);
        if ((i / 10) % 2 == 0)
            text += "BUTTON(B" + n + " |B" + n + "| " + std::to_string(x) + " " +
                    std::to_string(y) + " 60 40 black dgray lgray Press 1 1 0 Center)\n";
        else
            text += "DRAGAREA(D" + n + " " + std::to_string(x) + " " + std::to_string(y) +
                    " 60 40 white Drag 1)\n";
    }
    return text;
}

void start_toolkit()
{
    static bool started = false;
    if (started) return;
    started = true;
    static char tmpl[] = "/tmp/tarnwick-bench-XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) std::abort();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::current_path("/tmp", ec);
        std::filesystem::remove_all(tmpl, ec);
    });
    std::ofstream("bench.inf") << interface_text();
    KVPset_headless(1);
    KVregistercommands(Commands, 2);
    KVinterfaceinit("bench", "bench.inf", BSTORE, "w", 16, 0, nullptr);
    KVmouseinit();
    KVEvent expose = {EV_EXPOSE, 0, 0, 0};
    KVPdo_one_event(&expose);
}

void move_between(benchmark::State &state, short x0, short y0, short x1, short y1)
{
    start_toolkit();
    KVEvent ev = {EV_NONE, 0, x0, y0};
    int i = 0;
    Notices = 0;
    for (auto _ : state) {
        ev.mousex = (i & 1) ? x1 : x0;
        ev.mousey = (i & 1) ? y1 : y0;
        KVPdo_one_event(&ev);
        i++;
    }
    state.counters["notices"] = benchmark::Counter(Notices, benchmark::Counter::kAvgIterations);
}

// Between two drag areas: an outside and an inside notice each time.
void BM_MoveBetweenDragAreas(benchmark::State &state) { move_between(state, 40, 90, 102, 90); }
BENCHMARK(BM_MoveBetweenDragAreas);

// Within one drag area: an inside notice each time.
void BM_MoveWithinDragArea(benchmark::State &state) { move_between(state, 30, 80, 31, 81); }
BENCHMARK(BM_MoveWithinDragArea);

// Over buttons only: the search finds nothing to notify.
void BM_MoveOverButtons(benchmark::State &state) { move_between(state, 40, 30, 102, 30); }
BENCHMARK(BM_MoveOverButtons);

// A tick with the pointer still: no search at all.
void BM_Tick(benchmark::State &state)
{
    start_toolkit();
    KVEvent ev = {EV_NONE, 0, 600, 470};
    for (auto _ : state) KVPdo_one_event(&ev);
}
BENCHMARK(BM_Tick);

}  // namespace

BENCHMARK_MAIN();
