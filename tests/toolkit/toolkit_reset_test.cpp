// The toolkit's reset between sessions of one process: a session ended half-way (a button
// held and repeating, a menu open, a help message and an alert up, a list with letters
// typed) leaves nothing behind, so the next session acts and draws as the first did.
#include "toolkit_fixture.h"

#include "toolkit/event_loop.h"
#include "toolkit/help_screens.h"
#include "toolkit/lists.h"

#include <string>
#include <vector>

using namespace tw_test;
using Strings = std::vector<std::string>;

namespace {

struct Outcome {
    Strings calls;
    std::vector<unsigned char> screen;
    int message, alert, help_page, winnum, loop_state, inside;
    int first_list, key_taken;
};

void handle(KVEvent *ev) { KVPdo_one_event(ev); }

int page_size(int, int pagenum) { return pagenum == 1 ? 3 : 0; }
const char *label(int item)
{
    static const char *const names[] = {"Alpha", "Beta", "Gamma"};
    return item >= 0 && item < 3 ? names[item] : "";
}
void settext(int, int) {}
void on_item(int) {}
int count(int) { return 3; }

class ToolkitReset : public ToolkitTest {
protected:
    // One session: start, a click on a button, a choice from a menu, a drag, a held
    // repeatable button and a help message.
    Outcome session()
    {
        init();
        KVmouseinit();
        KVPset_clock(0);
        KVdrawnamedwindow("root", 0, 0);
        KVdrawnamedwindow("message", 0, 0);
        Outcome o{};
        o.first_list = KVlistsetup("root", "Area", 1, "Box", 0, 0, JUST_LEFT, page_size, label,
                                   settext, on_item, nullptr, nullptr);
        KVlisttypeahead(o.first_list, count, nullptr, nullptr);
        o.key_taken = KVlistkey('b');  // no list has the keys yet
        KVdisplayhelpmessage(2);
        EXPECT_TRUE(KVPpush_script("click 40 20\n"                         // Help
                                   "press 300 20\nrelease 110 70\n"        // File, then Open
                                   "press 20 210\nmove 40 230\nrelease\n"  // a drag of Area
                                   "press 160 20\nticks 160\nrelease\n"))  // Up, repeating
            << KVPscript_error();
        KVPrun_events(handle);
        o.calls = Calls;
        o.screen = grab(0, 0, 640, 480);
        o.message = KVgetcurrmsg();
        o.alert = AlertUp;
        o.help_page = KVhelppagenum();
        o.winnum = InfState.cw;
        const EventLoopStatus s = KVPevent_loop_status();
        o.loop_state = s.state;
        o.inside = s.lastw[0];
        return o;
    }

    // The end of a session cut short: a button held after its repeats, the pointer in a drag
    // area, an alert up, a list with a letter typed.
    static void leave_it_half_way()
    {
        EXPECT_TRUE(KVPpush_script("press 160 20\nticks 120\nmove 20 210\n"));
        KVPrun_events(handle);
        KValert(4, BSTORE, "AlertA", "");
        KVhandlelist(0, 5, 5, MOUSE_INSIDE);  // the list takes the keys
        KVlistkey('g');
        ASSERT_NE(KVPevent_loop_status().state, NORMAL_STATE);
        ASSERT_NE(KVPevent_loop_status().lastw[0], -1);
    }
};

}  // namespace

TEST_F(ToolkitReset, ASessionAfterTheResetActsAndDrawsAsTheFirst)
{
    const Outcome first = session();
    ASSERT_FALSE(first.calls.empty());
    leave_it_half_way();

    KVreset_lists();
    KVreset_toolkit();
    Calls.clear();
    const Outcome second = session();

    EXPECT_EQ(second.calls, first.calls);
    EXPECT_TRUE(second.screen == first.screen);
    EXPECT_EQ(second.message, first.message);
    EXPECT_EQ(second.alert, first.alert);
    EXPECT_EQ(second.help_page, first.help_page);
    EXPECT_EQ(second.winnum, first.winnum);
    EXPECT_EQ(second.loop_state, first.loop_state);
    EXPECT_EQ(second.inside, first.inside);
    EXPECT_EQ(second.first_list, first.first_list);  // the old list's handle is free again
    EXPECT_EQ(second.key_taken, first.key_taken);
}
