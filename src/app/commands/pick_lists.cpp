// The pick window "PickList": its two sizes and two layouts, moving it up and down, the
// lists it holds (set up by do_pick) and the callbacks that label and colour their items.
#include "app/commands/pick_lists.h"

#include "app/commands/app_state.h"
#include "app/commands/pick_states.h"
#include "app/data/config.h"
#include "app/data/data_model.h"
#include "app/data/metric.h"
#include "app/data/stats_db.h"
#include "app/views/scroll_bars.h"
#include "app/views/view_layout.h"
#include "toolkit/event_loop.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char *PICK_WIN = "PickList";
constexpr int ITEMS_PER_PAGE = 10;

// The action buttons that stand in the right-hand column of the window.
const char *const ActionButtons[] = {"FindOnMap", "FindOnGraph", "ShowStats", "ClearStat",
                                     "FindOnSpread", "Done", "Cancel"};

void set_window_size(int x, int wd, int button_x)
{
    KVsetwindowspecs(PICK_WIN, &x, nullptr, &wd, nullptr);
    for (const char *b : ActionButtons) KVsetbuttonspecs(PICK_WIN, b, &button_x, nullptr, nullptr, nullptr, nullptr);
}

void set_field(const char *name, const int *x, const int *wd)
{
    KVsetfieldrect(name, x, nullptr, wd, nullptr, nullptr);
}

// One list column: its drag area at x, wd wide; the scroll bar and its buttons 10 pixels to
// its right; the item field one pixel narrower than the list.
void set_list_column(char digit, int x, int wd)
{
    char area[] = "PickRectN", bar[] = "ScrollBarN", prev[] = "PrevN", next[] = "NextN",
         lab[] = "PickLabN";
    area[8] = bar[9] = prev[4] = next[4] = lab[7] = digit;
    int bar_x = x + wd + 10, lab_wd = wd - 1;
    KVsetdragareaspecs(PICK_WIN, area, &x, nullptr, &wd, nullptr, nullptr);
    KVsetdragareaspecs(PICK_WIN, bar, &bar_x, nullptr, nullptr, nullptr, nullptr);
    KVsetbuttonspecs(PICK_WIN, prev, &bar_x, nullptr, nullptr, nullptr, nullptr);
    KVsetbuttonspecs(PICK_WIN, next, &bar_x, nullptr, nullptr, nullptr, nullptr);
    set_field(lab, nullptr, &lab_wd);
}

// The captions and the picked-item boxes above the lists. A caption ends where the box
// beside it begins (its frame stands two pixels outside it), so clearing one never wipes
// the other.
void set_captions(int sel1_x, int sel1_wd, int descr2_x, int descr2_wd, int sel2_x, int sel2_wd)
{
    int descr1_x = 15, descr1_wd = sel1_x - 3 - descr1_x;
    set_field("ItemDescr1", &descr1_x, &descr1_wd);
    set_field("PickSel1", &sel1_x, &sel1_wd);
    set_field("ItemDescr2", &descr2_x, &descr2_wd);
    set_field("PickSel2", &sel2_x, &sel2_wd);
}

int area_status(const char *area)
{
    int status = INVISIBLE;
    KVgetdragareaspecs(PICK_WIN, area, nullptr, nullptr, nullptr, nullptr, &status, nullptr);
    return status;
}

// A value of a statistic as the lists show it: "No data", or with thousands separators.
const char *format_value(double value, const char *fmt, char *buf, size_t n)
{
    if (value == MISSING) {
        std::snprintf(buf, n, "%s", "No data");
        return buf;
    }
    return format_commas(buf, n, fmt, value);
}

int drag_pick(int n, int x, int y, int status)
{
    if (area_status(n == 0 ? "PickRect0" : n == 1 ? "PickRect1" : "PickRect2") != ENABLED) return 1;
    if (ListRecs[n].handle >= 0) KVhandlelist(ListRecs[n].handle, x, y, status);
    return 1;
}

}  // namespace

// ---- the window -----------------------------------------------------------------------------

void make_pick_win_dbl_size() { set_window_size(20, 600, 530); }
void make_pick_win_sgl_size() { set_window_size(150, 340, 270); }

void set_picklist_for_divs()
{
    set_list_column('1', 15, 221);
    set_list_column('2', 276, 221);
    set_captions(120, 116, 276, 104, 381, 116);
}

void set_picklist_for_stats()
{
    // Subjects get room for names like "1980 election and society"; statistics keep most of
    // the width for their long labels.
    set_list_column('1', 15, 161);
    set_list_column('2', 216, 281);
    // The right caption runs across the box of the picked statistic: the captions written
    // in the listing and metric states are long and no box is shown there.
    set_captions(60, 116, 216, 281, 321, 176);
}

void dismantle_picklist_win()
{
    static const char *const hidden[] = {
        "PickRect1", "PickRect2", "ScrollBar0", "ScrollBar1", "ScrollBar2", "Prev0",
        "Prev1", "Prev2", "Next0", "Next1", "Next2", "FindOnMap", "FindOnGraph",
        "FindOnSpread", "ShowStats", "ClearStat"};
    for (const char *b : hidden) KVinvisiblebutton(PICK_WIN, b, 0);
    for (int i = 0; i <= 2; i++)
        if (ListRecs[i].handle >= 0) ListRecs[i].handle = KVdismantlelist(ListRecs[i].handle);
}

void shift_pick_list_w(int y)
{
    KVremovenamedwindow(PICK_WIN);
    // Without backing store nothing put back what the window covered.
    if (!UseBstore) redraw_all();
    KVsetwindowspecs(PICK_WIN, nullptr, &y, nullptr, nullptr);
    KVdrawnamedwindow(PICK_WIN, bstore_mode(), 0);
    TWredrawPickListW(0);
}

int pick_list_up(const char *, int, int, int)
{
    KVinvisiblebutton(PICK_WIN, "WinUp", 0);
    KVvisiblebutton(PICK_WIN, "WinDown", 0);
    shift_pick_list_w(PICK_WIN_UPPER_Y);
    return 1;
}

int pick_list_down(const char *, int, int, int)
{
    KVinvisiblebutton(PICK_WIN, "WinDown", 0);
    KVvisiblebutton(PICK_WIN, "WinUp", 0);
    shift_pick_list_w(PICK_WIN_LOWER_Y);
    return 1;
}

int draggetpick0(const char *, int x, int y, int status) { return drag_pick(0, x, y, status); }
int draggetpick1(const char *, int x, int y, int status) { return drag_pick(1, x, y, status); }
int draggetpick2(const char *, int x, int y, int status) { return drag_pick(2, x, y, status); }

ListRec *do_pick(const char *dragarea, const char *labelfield, KVListSizeFunc psize_func,
                 KVListLabelFunc label_func, KVListTextFunc text_func, KVListItemFunc in_func,
                 KVListOutFunc out_func, KVListItemFunc click_func, int draw,
                 const char *, ListRec *list_rec_p)
{
    list_rec_p->slot_picked = -1;
    list_rec_p->item_picked = -1;
    const char digit = dragarea[std::strlen(dragarea) - 1] == '2' ? '2' : '1';
    char bar[] = "ScrollBarN", prev[] = "PrevN", next[] = "NextN";
    bar[9] = prev[4] = next[4] = digit;
    ThumbButtonRec *thumb = &ThumbButtonRecs[digit - '0'];
    const bool new_list = draw == 0 || draw == 1;

    if (new_list) {
        KVenablebutton(PICK_WIN, bar, 0);
        KVdisablebutton(PICK_WIN, prev, draw == 0);
        if (list_rec_p->n_items > ITEMS_PER_PAGE)
            KVenablebutton(PICK_WIN, next, draw == 0);
        else
            KVdisablebutton(PICK_WIN, next, draw == 0);
    }
    if (draw == 0) {
        KVsetcurrentnamedwindow(PICK_WIN);
    } else if (draw == 1) {
        KVvisiblebutton(PICK_WIN, dragarea, 0);
        int active = 0;
        KVgetwindowspecs(PICK_WIN, nullptr, nullptr, nullptr, nullptr, &active);
        // Drawn twice the window would save itself as what it covers (and its backing-store
        // slot is taken): take it off first.
        if (active) {
            KVremovenamedwindow(PICK_WIN);
            if (!UseBstore) redraw_all();
        }
        KVdrawnamedwindow(PICK_WIN, bstore_mode(), 0);
    } else if (draw == 2) {
        KVredrawnamedwindow(PICK_WIN);
    }
    if (new_list) {
        scroll_setup(list_rec_p->n_items, ITEMS_PER_PAGE, PICK_WIN, bar, thumb, "Black", "LPeach");
        list_rec_p->curr_page = 1;
        // A list left from an earlier set-up would hold one of the toolkit's few handles.
        if (list_rec_p->handle >= 0) list_rec_p->handle = KVdismantlelist(list_rec_p->handle);
        list_rec_p->handle = KVlistsetup(PICK_WIN, dragarea, 1, labelfield, 0, 0, JUST_LEFT,
                                         psize_func, label_func, text_func, in_func, out_func,
                                         click_func);
    }
    TWredrawPickListW(0);
    return list_rec_p;
}

// ---- list callbacks -----------------------------------------------------------------------

int pick_size(int list, int page)
{
    const ListRec *rec = find_list_rec(list);
    if (!rec) return 0;
    if (page < rec->curr_page) return 1;
    // The window starts at item curr_page - 1 and never runs past the last item.
    int left = rec->n_items - std::max(rec->curr_page - 1, 0);
    return std::max(0, std::min({rec->n_items, ITEMS_PER_PAGE, left}));
}

const char *state_pick_label(int slot)
{
    static char state_name[41];
    state_name[0] = '\0';
    int s = getstate(slot);
    if (s < 0) return state_name;
    if (std::strcmp(State[s].abbrev, "DC") == 0)
        std::snprintf(state_name, sizeof state_name, "%s, %s", State[s].name, State[s].abbrev);
    else
        std::snprintf(state_name, sizeof state_name, "%s", State[s].name);
    return state_name;
}

const char *cnty_pick_label(int slot)
{
    static char county_name[81];
    county_name[0] = '\0';
    if (slot < 0) return county_name;
    const char *name = nullptr;
    int len = county_name_span(StartCt + slot, &name);
    std::snprintf(county_name, sizeof county_name, "%.*s", std::min(len, SLABEL_MAX), name);
    return county_name;
}

const char *stat_subj_label(int slot)
{
    static char label[14];
    if (slot < 0 || slot >= DataFileList.n_files ||
        slot >= static_cast<int>(DataFileList.file_recs.size()))
        return "";
    const DataFileRec &f = DataFileList.file_recs[slot];
    if (f.longName && !f.longName->empty()) return f.longName->c_str();
    std::snprintf(label, sizeof label, "%.13s", f.name.c_str());
    label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

const char *stat_label(int slot)
{
    static char label[LABEL_LEN];
    label[0] = '\0';
    int s = activestat(StartStat + slot);
    if (s < 0) return label;
    if (!getlonglabel(s)) LongLabel[0] = '\0';
    if (PickState != SHOWING_STATS) {
        std::snprintf(label, sizeof label, "%s", LongLabel);
        return label;
    }
    char value[NAME_LEN];
    format_value(Stats.list[s].value, Stats.list[s].is_int ? "%.0lf" : "%.2lf", value,
                 sizeof value);
    std::snprintf(label, sizeof label, "%s:   %s", LongLabel, value);
    return label;
}

namespace {

// A picked item large in "ItemHilite", any other small in the colour of "PickLab1".
void item_text(bool picked)
{
    if (picked) {
        KVsetcolor(KVconvertcolor("ItemHilite"));
        KVsetfont(LARGE);
        return;
    }
    int color = 0;
    KVgetfieldrect("PickLab1", nullptr, nullptr, nullptr, nullptr, &color);
    KVsetcolor(color);
    KVsetfont(SMALL);
}

}  // namespace

void pick_text(int list, int slot)
{
    const ListRec *rec = find_list_rec(list);
    item_text(rec && slot == rec->slot_picked);
}

void stat_rank_text(int, int slot)
{
    int s = activestat(StartStat + slot);
    item_text(s >= 0 && rankslot(s) < MAX_METRIC_STATS);
}

void stat_in(int slot)
{
    if (PickState != SHOWING_STATS) return;
    int s = activestat(StartStat + slot);
    if (s < 0) return;
    char value[NAME_LEN];
    format_value(Stats.list[s].value, "%.2lf", value, sizeof value);
    write_msg_in_field("DivValue", LARGE, value);
}

void stat_out()
{
    if (PickState != SHOWING_STATS) return;
    int x, y, wd, ht;
    KVgetfieldrect("DivValue", &x, &y, &wd, &ht, nullptr);
    KVwclearrect(x, y, wd, ht);
}

void no_op_item(int) {}
void no_op_out() {}
