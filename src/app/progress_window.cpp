#include "app/progress_window.h"

// The window is drawn through the interface toolkit once it can show windows; until then
// (and in every headless run) the bar state is kept and the calls are recorded, nothing drawn.
static bool WindowUp = false;
static int oldbarwd = 0;
// Rectangle of the field "PercentComplete"; empty while there is no display to ask.
static int BarX = 0, BarY = 0, BarWd = 0, BarHt = 0;
static std::vector<CalcStatCall> Calls;

int calcstat_bar_width(int numcomplete, int total, int wd)
{
    if (total <= 0 || wd <= 0 || numcomplete <= 0) return 0;
    int barwd = static_cast<int>(static_cast<float>(numcomplete) / static_cast<float>(total) *
                                 static_cast<float>(wd));
    return barwd > wd ? wd : barwd;
}

void update_calcstat_window(int numcomplete, const char *msgname, int total)
{
    if (msgname) {
        Calls.clear();
        Calls.push_back({numcomplete, msgname, total, false});
        WindowUp = true;
        oldbarwd = 0;
        return;
    }
    Calls.push_back({numcomplete, "", total, false});
    if (!WindowUp) return;
    int barwd = calcstat_bar_width(numcomplete, total, BarWd);
    oldbarwd = barwd;
    if (numcomplete == total) {
        WindowUp = false;
        Calls.back().closed = true;
    }
}

void close_calcstat_window()
{
    if (!WindowUp) return;
    Calls.push_back({0, "", -1, true});
    WindowUp = false;
}

const std::vector<CalcStatCall> &calcstat_calls() { return Calls; }

int calcstat_window_open() { return WindowUp ? 1 : 0; }

void reset_progress_window()
{
    WindowUp = false;
    oldbarwd = 0;
    BarX = BarY = BarWd = BarHt = 0;
    Calls.clear();
}
