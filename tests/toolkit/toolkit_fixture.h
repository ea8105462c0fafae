// A toolkit started headless on an interface file of the tests' own, with a command table
// that records every call.
#pragma once

#include "test_support.h"

#include "toolkit/toolkit.h"

#include <string>
#include <vector>

namespace tw_test {

// Colour indexes of the test interface.
enum {
    C_BLACK = 0, C_WHITE = 1, C_DGRAY = 2, C_MGRAY = 3, C_LGRAY = 4, C_PEACH = 7,
    C_RED = 8, C_GREEN = 9, C_YELLOW = 10, C_NAVY = 11
};

// Windows: root (whole screen, no border, buttons of every kind, decorations), message,
// Panel (slot 2), alert (slot 3), help (slot 4, buttons helpprev and helpnext); popup
// menus FileMenu (Open, Hidden invisible, Save as disabled) and Options (a check list).
extern const char *const TestInterface;

// Every handler call, as "name:x,y,code".
extern std::vector<std::string> Calls;

class ToolkitTest : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the toolkit on text (written to test.inf).
    void init(const std::string &text = TestInterface, int bstore = BSTORE);
};

std::vector<unsigned char> grab(int x, int y, int wd, int ht);
// Positions (as x, y pairs relative to the rectangle) of the pixels of colour c.
std::vector<std::pair<int, int>> pixels_of(int x, int y, int wd, int ht, int c);
// What text in the current font and colour c looks like with its baseline at (x, y):
// the positions of its pixels relative to the rectangle, drawn on a scratch background
// that is then put back.
std::vector<std::pair<int, int>> text_pixels(int x, int y, const char *text, int c, int rx,
                                             int ry, int rwd, int rht);

}  // namespace tw_test
