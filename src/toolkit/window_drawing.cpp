// Drawing and writing relative to the current window's corner, clipped to its interior.
#include "toolkit/toolkit.h"

#include "toolkit/drawing_state.h"
#include "toolkit/log.h"

#include <string>
#include <vector>

// Corner of the current window (0, 0 when there is none).
static void corner(int &x, int &y)
{
    x = y = 0;
    int w = InfState.cw;
    if (w >= 0 && w < InfState.numwindows && w < static_cast<int>(Win.size())) {
        x = Win[w].x;
        y = Win[w].y;
    }
}

static const KVWindow *current_window()
{
    int w = InfState.cw;
    if (w >= 0 && w < InfState.numwindows && w < static_cast<int>(Win.size())) return &Win[w];
    return nullptr;
}

void KVwdrawpoint(int x0, int y0)
{
    int cx, cy;
    corner(cx, cy);
    KVPdraw_pixel(cx + x0, cy + y0);
}

int KVwgetpoint(int x0, int y0)
{
    int cx, cy;
    corner(cx, cy);
    return KVPget_pixel(cx + x0, cy + y0);
}

void KVwfastrow(int x, int y, const unsigned char *row, int n)
{
    if (!row || n <= 0) return;
    int cx, cy;
    corner(cx, cy);
    KVPfastrow(cx + x, cy + y, row, n > 640 ? 640 : n);
}

void KVwdrawline(int x0, int y0, int x1, int y1)
{
    int cx, cy;
    corner(cx, cy);
    KVPline(cx + x0, cy + y0, cx + x1, cy + y1);
}

void KVwfillpoly(int numpoints, int *polypoints)
{
    if (!polypoints || numpoints <= 0) return;
    int cx, cy;
    corner(cx, cy);
    for (int i = 0; i < numpoints; i++) {
        polypoints[2 * i] += cx;
        polypoints[2 * i + 1] += cy;
    }
    KVPfillpoly(numpoints, polypoints);
}

void KVwdrawrect(int x0, int y0, int wd, int ht)
{
    if (wd == 0 && ht == 0) return;
    int cx, cy;
    corner(cx, cy);
    KVPframe_rect(cx + x0, cy + y0, wd, ht);
}

void KVwdrawellipse(int x0, int y0, int wd, int ht)
{
    if (wd == 0 && ht == 0) return;
    int cx, cy;
    corner(cx, cy);
    KVPframe_ellipse(cx + x0, cy + y0, wd, ht);
}

void KVwfillrect(int x, int y, int wd, int ht)
{
    if (wd == 0 || ht == 0) return;
    int cx, cy;
    corner(cx, cy);
    KVPfill_rect(cx + x, cy + y, wd, ht);
}

void KVwfillellipse(int x, int y, int wd, int ht)
{
    if (wd == 0 || ht == 0) return;
    int cx, cy;
    corner(cx, cy);
    KVPfill_ellipse(cx + x, cy + y, wd, ht);
}

void KVwclearrect(int x, int y, int wd, int ht)
{
    const KVWindow *w = current_window();
    if (!w) return;
    int colour = KVgetcolor(), size = KVPgetlinesize();
    KVsetlinesize(1);
    KVsetcolor(w->bgcolor);
    if (wd - 2 > 0 && ht - 2 > 0) KVPfill_rect(w->x + x + 1, w->y + y + 1, wd - 2, ht - 2);
    KVsetlinesize(size);
    KVsetcolor(colour);
}

void KVwsetmouseposition(int x, int y)
{
    int cx, cy;
    corner(cx, cy);
    set_mouse_position(cx + x, cy + y);
}

void KVgetcursorxy(int *x, int *y)
{
    int cx, cy;
    corner(cx, cy);
    if (x) *x = Cursx - cx;
    if (y) *y = Cursy - cy;
}

// Outline (box) or line in exclusive-or drawing with the colour "white".
static void xor_draw(bool box, int x0, int y0, int x1, int y1, void (*mode)(int))
{
    int colour = KVgetcolor();
    mode(1);
    KVsetcolor(KVconvertcolor("white"));
    if (box)
        KVwdrawrect(x0, y0, x1, y1);
    else
        KVwdrawline(x0, y0, x1, y1);
    KVsetcolor(colour);
    mode(0);
}

void KVdrawxorbox(int x, int y, int wd, int ht) { xor_draw(true, x, y, wd, ht, KVPxormode); }
void KVdrawxorline(int x0, int y0, int x1, int y1) { xor_draw(false, x0, y0, x1, y1, KVPxormode); }
void KVdrawinvertbox(int x, int y, int wd, int ht) { xor_draw(true, x, y, wd, ht, KVPinvertmode); }
void KVdrawinvertline(int x0, int y0, int x1, int y1)
{
    xor_draw(false, x0, y0, x1, y1, KVPinvertmode);
}

void KVwwritemsg(int x, int y, const char *string)
{
    int cx, cy;
    corner(cx, cy);
    draw_text(cx + x + 1, cy + y, string);
}

std::string KVfittext(const std::string &text, int width)
{
    if (KVtextwidth(text.c_str()) <= width) return text;
    static const char *const dots = "...";
    for (size_t n = text.size(); n-- > 0;) {
        std::string head = text.substr(0, n);
        while (!head.empty() && (head.back() == ' ' || head.back() == ',')) head.pop_back();
        std::string out = head + dots;
        if (KVtextwidth(out.c_str()) <= width) return out;
    }
    return KVtextwidth(dots) <= width ? dots : "";
}

void KVwwriteclippedmsg(int clip_x, int clip_y, int clip_wd, int clip_ht, int msg_x,
                        int msg_y, const char *string)
{
    const KVWindow *w = current_window();
    if (!w) return;
    bool failed = false;
    if (clip_x < 0) {
        KVelog(0, "Negative value passed to clip_x in KVwwriteclippedmsg\n");
        failed = true;
    }
    if (clip_y < 0) {
        KVelog(0, "Negative value passed to clip_y in KVwwriteclippedmsg\n");
        failed = true;
    }
    if (clip_wd < 1) {
        KVelog(0, "Non-positive value passed to clip_wd in KVwwriteclippedmsg\n");
        failed = true;
    }
    if (clip_ht < 1) {
        KVelog(0, "Non-positive value passed to clip_ht in KVwwriteclippedmsg\n");
        failed = true;
    }
    if (clip_x >= w->wd) {
        KVelog(0, "Value passed to clip_x is beyond right edge of window in"
                  " KVwwriteclippedmsg\n");
        failed = true;
    }
    if (clip_y >= w->ht) {
        KVelog(0, "Value passed to clip_y is beyond bottom edge of window in"
                  " KVwwriteclippedmsg\n");
        failed = true;
    }
    if (failed) return;
    if (clip_x + clip_wd >= w->wd) clip_wd = w->wd - clip_x;
    int th = KVtextheight(string);
    KVPset_clip_rect(w->x + clip_x + 1, w->y + clip_y - th, clip_wd - 2, clip_ht);
    draw_text(w->x + msg_x + 1, w->y + msg_y, string);
    KVPsetcurrentwindow(InfState.cw);
}

// Prints with a format built at run time, whatever the width asked for.
static std::string format_number(const char *format, double d, long l, bool is_long)
{
    int n = is_long ? std::snprintf(nullptr, 0, format, l) : std::snprintf(nullptr, 0, format, d);
    if (n < 0) return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    if (is_long)
        std::snprintf(buf.data(), buf.size(), format, l);
    else
        std::snprintf(buf.data(), buf.size(), format, d);
    return std::string(buf.data());
}

// num printed with "%.0f", its digits grouped by threes with commas.
std::string comma_number(double num)
{
    std::string digits = format_number("%.0f", num, 0, false);
    size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    size_t end = digits.find_first_not_of("0123456789", start);
    if (end == std::string::npos) end = digits.size();
    std::string out = digits.substr(0, start);
    for (size_t i = start; i < end; i++) {
        out += digits[i];
        size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out + digits.substr(end);
}

void KVwwritecommanum(int x, int y, double num) { KVwwritemsg(x, y, comma_number(num).c_str()); }

// Widths beyond the screen and negative precisions would only make malformed or huge texts.
static int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

void KVwwritereal(int width, int precision, int x, int y, double num)
{
    width = clamp(width, -640, 640);
    precision = clamp(precision, 0, 64);
    char format[64];
    std::snprintf(format, sizeof format, "%%%d.%df", width, precision);
    KVwwritemsg(x, y, format_number(format, num, 0, false).c_str());
}

void KVwwriteint(int width, int x, int y, long num)
{
    width = clamp(width, -640, 640);
    char format[64];
    std::snprintf(format, sizeof format, "%%%dld", width);
    KVwwritemsg(x, y, format_number(format, 0, num, true).c_str());
}
