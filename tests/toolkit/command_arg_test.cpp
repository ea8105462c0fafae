// Bindings that share one handler and give it their own constant: every place the toolkit
// calls a binding from passes the row's constant along with the usual arguments.
#include "event_fixture.h"

#include "toolkit/command_table.h"
#include "toolkit/interface_model.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace tw_events;
using Strings = std::vector<std::string>;

namespace {

int h_step(const char *name, int x, int y, int code, int arg)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, "Step %s:%d,%d,%d/%d", name ? name : "", x, y, code, arg);
    Calls.push_back(buf);
    return 1;
}

int h_plain(const char *name, int, int, int) { return name && name[0] == 'P'; }

const IntrFunction ArgCommands[] = {
    {"Back", nullptr, h_step, -1}, {"On", nullptr, h_step, 1},     {"Area", nullptr, h_step, 7},
    {"Item", nullptr, h_step, 3},  {"Key", nullptr, h_step, 9},    {"Gone", nullptr, h_step, 5},
    {"Plain", h_plain},            {"Menu", h_plain},
};
const IntrFunction &Plain = ArgCommands[6];

const char *const Interface = R"(
(navy 0 0 30)
BUTTONSTUFF(black 1 white dgray)
FUNCTION(Key 0 0)
POPUP(Menu 200 100 lgray black dgray black 0 Gone)
PLABEL(One 1 Item |One|)
WINDOW(root 0 0 640 480 black lgray black 0 1 0)
BUTTON(Prev |Prev| 10 10 60 20 navy dgray lgray Back 1 1 0 Center)
BUTTON(Next |Next| 80 10 60 20 navy dgray lgray On 1 1 0 Center)
BUTTON(MenuB |Menu| 220 10 60 20 navy dgray lgray @Menu 1 1 0 Center)
DRAGAREA(Pad 10 200 100 60 white Area 1)
)";

class CommandArg : public EventLoopTest {
protected:
    void SetUp() override
    {
        EventLoopTest::SetUp();
        KVregistercommands(ArgCommands, sizeof ArgCommands / sizeof ArgCommands[0]);
        init(Interface);
    }
};

}  // namespace

TEST_F(CommandArg, EveryCallerPassesTheRowsConstant)
{
    run("click 40 20\nclick 110 20\n");
    EXPECT_EQ(Calls, Strings({"Step Prev:0,0,0/-1", "Step Next:0,0,0/1"}));


    Calls.clear();
    run("click 250 20\nclick 205 110\n");  // the menu's first item
    EXPECT_EQ(Calls, Strings({"Step One:0,0,0/3"}));

    Calls.clear();
    run("click 250 20\nclick 600 400\n");  // dismissed without a choice
    EXPECT_EQ(Calls, Strings({"Step :0,0,0/5"}));

    Calls.clear();
    KVcharfunc("Key");
    run("move 30 40\nkey a\n");
    EXPECT_EQ(Calls, Strings({"Step :30,40,97/9"}));

    // Last: the area's notices would follow the pointer out to the other controls.
    Calls.clear();
    run("press 20 210\nrelease 20 210\n");
    ASSERT_FALSE(Calls.empty());
    for (const std::string &c : Calls) EXPECT_EQ(c.substr(c.size() - 2), "/7") << c;
    EXPECT_EQ(Calls.front().compare(0, 9, "Step Pad:"), 0) << Calls.front();
}

// A plain handler is called as before; an empty binding calls nothing.
TEST(CommandCall, PlainHandlersAndEmptyBindings)
{
    EXPECT_EQ(KVcallfunction(&Plain, "Press", 0, 0, 0), 1);
    EXPECT_EQ(KVcallfunction(&Plain, "x", 0, 0, 0), 0);
    EXPECT_EQ(KVcallfunction(nullptr, "Press", 0, 0, 0), 0);
    const IntrFunction none = {"None", nullptr};
    EXPECT_EQ(KVcallfunction(&none, "Press", 0, 0, 0), 0);
}
