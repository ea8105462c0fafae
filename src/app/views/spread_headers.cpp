#include "app/views/spread_headers.h"

#include "app/data/data_model.h"
#include "app/data/metric.h"
#include "app/data/on_show.h"
#include "app/data/stats_db.h"
#include "app/views/spreadsheet.h"
#include "app/views/window_helpers.h"
#include "platform/platform.h"
#include "toolkit/event_loop.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <cstdio>

SpreadHeadersState SpreadHeaders;

namespace {

constexpr const char *WIN = "SpreadSheet";
constexpr const char *AREA = "ColHeads";
constexpr int ARROW = 7;  // room for the sort arrow at a header's right

int &prev_head = SpreadHeaders.prev_head;

struct Rect {
    int x = 0, y = 0, wd = 0, ht = 0, color = 0;
};

Rect head_area()
{
    Rect r;
    KVgetdragareaspecs(WIN, AREA, &r.x, &r.y, &r.wd, &r.ht, nullptr, &r.color);
    return r;
}

Rect cell_field()
{
    Rect r;
    KVgetfieldrect("SpreadRow", &r.x, &r.y, &r.wd, &r.ht, &r.color);
    return r;
}

// The cell of header col, window-relative: x and width.
void head_cell(int col, int *x, int *wd)
{
    const Rect a = head_area(), row = cell_field();
    if (col < 0) {
        *x = a.x;
        *wd = row.x - 1;
    } else {
        *x = a.x + row.x + (row.wd + 1) * col;
        *wd = row.wd;
    }
}

// Whether the rows stand in the order of column col's header (-1: the ranking's order).
bool sorted_by(int col)
{
    if (col < 0) return header_sort_column() < 0 && target_sort_column() < 1;
    return header_sort_column() == col;
}

void draw_head(int col, bool hover)
{
    const Rect a = head_area();
    int x, wd;
    head_cell(col, &x, &wd);
    KVsetlinesize(1);
    KVsetcolor(hover ? KVconvertcolor("bluegray") : a.color);
    KVwfillrect(x, a.y, wd, a.ht);
    const bool sorted = sorted_by(col);
    KVsetcolor(KVconvertcolor(sorted ? "Red" : "Black"));
    KVsetfont(SMALL);
    const bool arrow = sorted && col >= 0;
    const std::string text = KVfittext(spread_header_text(col), wd - 5 - (arrow ? ARROW : 0));
    KVwwriteclippedmsg(x + 2, a.y + 10, wd - 3, a.ht, x + 3, a.y + 10, text.c_str());
    if (arrow) {
        // Down: largest first; up: smallest first.
        const int ax = x + wd - ARROW, ay = a.y + 5;
        int pts[6];
        if (header_sort_descending()) {
            const int p[6] = {ax, ay, ax + 5, ay, ax + 2, ay + 4};
            std::copy(p, p + 6, pts);
        } else {
            const int p[6] = {ax + 2, ay, ax + 5, ay + 4, ax, ay + 4};
            std::copy(p, p + 6, pts);
        }
        KVwfillpoly(3, pts);
    }
}

int column_at(int relx)
{
    const Rect row = cell_field();
    if (relx < row.x) return -1;
    const int col = (relx - row.x) / (row.wd + 1);
    return col > metric_stat_count() ? -2 : col;
}

void head_readout(int col)
{
    char text[LABEL_LEN + 160];
    if (col < 0) {
        spread_readout(KVgetmsg(DivType == STATE ? "HeadState" : "HeadCounty"), KVgetmsg("HeadRankTip"));
        return;
    }
    if (col == 0) {
        const std::string head = std::string(KVgetmsg("HeadScore")) + ":";
        spread_readout(head.c_str(), KVgetmsg("HeadScoreTip"));
        return;
    }
    const int stat = RankRec->stats[col - 1].stat;
    getlonglabel(stat);
    std::snprintf(text, sizeof text, " %s.  %s", LongLabel, KVgetmsg("HeadStatTip"));
    const std::string head = spread_header_text(col) + ":";
    spread_readout(head.c_str(), text);
}

}  // namespace

std::string spread_header_text(int col)
{
    if (col < 0) return KVgetmsg(DivType == STATE ? "HeadState" : "HeadCounty");
    if (col == 0) return KVgetmsg("HeadScore");
    if (col > metric_stat_count()) return "";
    return stat_short_name(RankRec->stats[col - 1].stat);
}

void draw_spread_headers()
{
    KVsetcurrentnamedwindow(WIN);
    const Rect a = head_area(), row = cell_field();
    KVsetlinesize(1);
    KVsetcolor(a.color);
    KVwfillrect(a.x, a.y, a.wd, a.ht);
    KVframedragarea(WIN, AREA, KVconvertcolor("pltlec"), KVconvertcolor("plbrec"));
    const int n = metric_stat_count();
    for (int c = -1; c <= n; c++) draw_head(c, false);
    KVsetcolor(KVconvertcolor("sprdln"));
    for (int c = 0; c <= 9; c++) {
        const int lx = a.x + row.x + (row.wd + 1) * c - 1;
        KVwdrawline(lx, a.y, lx, a.y + a.ht - 1);
    }
    prev_head = -2;
}

int head_drag(const char *, int relx, int, int status)
{
    if (status != MOUSE_OUTSIDE && window_shown("PickList")) return 1;
    if (!RankRec || ProgramState != METRIC_SHOWN) return 0;
    const int col = status == MOUSE_OUTSIDE ? -2 : column_at(relx);
    if (status == MOUSE_CLICK) {
        if (col < -1) return 0;
        if (!sort_by_header(col)) {
            KVbell();
            return 0;
        }
        return spread_rows_reordered();
    }
    if (status == MOUSE_INSIDE || status == MOUSE_OUTSIDE) {
        if (col == prev_head) return 0;
        KVsetcurrentnamedwindow(WIN);
        if (prev_head >= -1) draw_head(prev_head, false);
        prev_head = col;
        if (col < -1) {
            spread_clear_readout();
            return 0;
        }
        draw_head(col, true);
        head_readout(col);
    }
    return 0;
}
