// The toolkit started headless on an interface file of the event-loop tests' own, with a
// command table that records every call, and the queued events run through the real loop.
#pragma once

#include "test_support.h"

#include "toolkit/event_loop.h"
#include "toolkit/lists.h"
#include "toolkit/toolkit.h"

#include <string>
#include <vector>

namespace tw_events {

// Every handler call, as "Handler name:x,y,code" (the handler's command name, then the
// arguments it got).
extern std::vector<std::string> Calls;
// The virtual clock (ms) at each call, in the same order.
extern std::vector<unsigned long> CallTimes;

// Only the calls whose text starts with prefix.
std::vector<std::string> calls_of(const std::string &prefix);

// Command names: Press, Drag, Item, Cancel, Menu, Checks, Ticker, KeyFn, ListDrag.
// ListDrag passes its arguments to list handle ListHandle.
extern int ListHandle;

class EventLoopTest : public tw_test::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the toolkit on text (written to test.inf) and delivers the first expose.
    void init(const std::string &text);
    // Runs every queued event through KVPdo_one_event; returns how many.
    static int run();
    // Queues script lines and runs them.
    static int run(const std::string &script);
};

// Pixels of a screen rectangle, row by row.
std::vector<unsigned char> grab(int x, int y, int wd, int ht);

}  // namespace tw_events
