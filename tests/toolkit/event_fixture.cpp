#include "event_fixture.h"

#include "toolkit/command_table.h"
#include "toolkit/log.h"

#include <cstdio>

namespace tw_events {

std::vector<std::string> Calls;
std::vector<unsigned long> CallTimes;
int ListHandle = -1;

std::vector<std::string> calls_of(const std::string &prefix)
{
    std::vector<std::string> out;
    for (const std::string &c : Calls)
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

static int record(const char *what, const char *name, int x, int y, int code)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s %s:%d,%d,%d", what, name ? name : "", x, y, code);
    Calls.push_back(buf);
    CallTimes.push_back(KVPclock());
    return 1;
}

#define RECORDER(fn, label) \
    static int fn(const char *n, int x, int y, int c) { return record(label, n, x, y, c); }
RECORDER(h_press, "Press")
RECORDER(h_drag, "Drag")
RECORDER(h_item, "Item")
RECORDER(h_cancel, "Cancel")
RECORDER(h_menu, "Menu")
RECORDER(h_checks, "Checks")
RECORDER(h_ticker, "Ticker")
RECORDER(h_key, "KeyFn")
#undef RECORDER

static int h_listdrag(const char *n, int x, int y, int c)
{
    record("ListDrag", n, x, y, c);
    if (ListHandle >= 0) KVhandlelist(ListHandle, x, y, c);
    return 1;
}

static const IntrFunction Commands[] = {
    {"Press", h_press}, {"Drag", h_drag},     {"Item", h_item},     {"Cancel", h_cancel},
    {"Menu", h_menu},   {"Checks", h_checks}, {"Ticker", h_ticker}, {"KeyFn", h_key},
    {"ListDrag", h_listdrag},
};

static void reset_all()
{
    KVreset_lists();
    KVreset_toolkit();  // the event loop's reset included
    KVregistercommands(nullptr, 0);
    Calls.clear();
    CallTimes.clear();
    ListHandle = -1;
}

void EventLoopTest::SetUp()
{
    TempDirTest::SetUp();
    reset_all();
    KVregistercommands(Commands, sizeof Commands / sizeof Commands[0]);
}

void EventLoopTest::TearDown()
{
    reset_all();
    TempDirTest::TearDown();
}

static void handle(KVEvent *ev) { KVPdo_one_event(ev); }

void EventLoopTest::init(const std::string &text)
{
    tw_test::write_file("test.inf", text);
    KVinterfaceinit("test", "test.inf", BSTORE, "w", 16, 0, nullptr);
    KVmouseinit();
    KVPset_clock(0);
    run();  // the first expose
    Calls.clear();
    CallTimes.clear();
}

int EventLoopTest::run() { return KVPrun_events(handle); }

int EventLoopTest::run(const std::string &script)
{
    EXPECT_TRUE(KVPpush_script(script.c_str())) << KVPscript_error();
    return run();
}

std::vector<unsigned char> grab(int x, int y, int wd, int ht)
{
    std::vector<unsigned char> px;
    for (int r = y; r < y + ht; r++)
        for (int c = x; c < x + wd; c++) px.push_back(static_cast<unsigned char>(KVPget_pixel(c, r)));
    return px;
}

}  // namespace tw_events
