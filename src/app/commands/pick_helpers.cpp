// Helpers every command uses: writing into a field, highlighting a picked list item, and
// turning list positions into states, statistics and division names.
#include "app/commands/pick_lists.h"

#include "app/commands/app_state.h"
#include "app/data/config.h"
#include "app/data/data_model.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void write_msg_in_field(const char *fname, int fontsize, const char *msg, const int *text_color_p,
                        const int *bg_color_p)
{
    int x, y, wd, ht, color;
    KVgetfieldrect(fname, &x, &y, &wd, &ht, &color);
    // The field is wiped before the text goes in, so a short message leaves nothing of a longer
    // one behind.
    if (bg_color_p) {
        KVsetcolor(*bg_color_p);
        KVwfillrect(x, y, wd, ht);
    } else {
        KVwclearrect(x, y, wd, ht);
    }
    KVsetcolor(text_color_p ? *text_color_p : color);
    KVsetfont(fontsize);
    KVwwriteclippedmsg(x, y + 10, wd, ht, x, y + 10, msg);
}

void highlight_pick(int prev_slot, int list, int items_per_page)
{
    const ListRec *rec = find_list_rec(list);
    // curr_page counts items from 1 and slots count from 0, hence the + 1: with curr_page 11 and
    // ten items per page, slots 10 to 19 are redrawn and other slots are skipped as off the page.
    if (rec && prev_slot >= 0 && rec->curr_page <= prev_slot + 1 &&
        prev_slot + 1 < rec->curr_page + items_per_page)
        KVdrawlistitem(list, Unhighlight, prev_slot);
    KVdrawlistitem(list, Highlight, -1);
}

int getstate(int n)
{
    if (n < 0) return -1;
    for (int s = 0; s < NUM_STATE_SLOTS && s < static_cast<int>(State.size()); s++) {
        // Unused records take up no list position: with only slot 1 empty, n = 2 counts off slots
        // 0 and 2 and returns 3.
        if (State[s].abbrev[0] == '\0') continue;
        if (n-- == 0) return s;
    }
    return -1;
}

int activestat(int n)
{
    int slot = n - StartStat;
    if (slot < 0) return -1;
    // Inactive statistics are stepped over: with StartStat 40 and only 41 inactive, n = 42 gives
    // 43. The scan runs on to Stats.numstats, not to the subject's end, so the list's item count
    // has to keep slots inside the subject.
    for (int s = StartStat; s >= 0 && s < Stats.numstats; s++) {
        const StatNameRec &st = Stats.list[s];
        int act = NewDivType == STATE ? st.state_act : NewDivType == CNTY ? st.county_act : 0;
        if (act && slot-- == 0) return s;
    }
    return -1;
}

int county_name_span(int index, const char **name)
{
    *name = "";
    if (index < 0 || index >= NumCounties || index >= static_cast<int>(County.size())) return 0;
    const int size = static_cast<int>(CntyString.size());
    const int start = County[index].namepos;
    // A name ends where the next county's begins, so positions 120 and 127 give 7 characters; the
    // last county has no successor and ends at CntyStringLen.
    int end = index + 1 < NumCounties ? County[index + 1].namepos : CntyStringLen;
    if (start >= size) return 0;
    end = std::min(end, size);
    *name = CntyString.data() + start;
    return std::max(end - start, 0);
}

char *division_name(char *buf, int index, division divtype)
{
    if (index < 0 || index >= NumCounties) return buf;
    // The thousands of a county's fips are the index of its state record: 6037 gives State[6].
    const Staterec &st = State[County[index].fips / 1000];
    if (divtype == CNTY) {
        const char *name = nullptr;
        int len = county_name_span(index, &name);
        // The name runs straight into the next one in CntyString, so len has to bound it.
        std::snprintf(buf, NAME_LEN, "%.*s, %s", len, name, st.abbrev);
    } else if (divtype == STATE) {
        std::snprintf(buf, NAME_LEN, "%s", st.name);
    }
    return buf;
}

void setNewDivType()
{
    ControlType c;
    KVgetlastcontrol(&c);
    // Any other menu leaves NewDivType as it was.
    if (KVstricmp(c.gname, "St") == 0) NewDivType = STATE;
    else if (KVstricmp(c.gname, "Cnty") == 0) NewDivType = CNTY;
}

bool under_pick_window(const char *window, const char *area, int relx, int rely)
{
    int px, py, pwd, pht, active = 0;
    KVgetwindowspecs("PickList", &px, &py, &pwd, &pht, &active);
    if (!active || KVstricmp(window, "PickList") == 0) return false;
    int wx = 0, wy = 0, ax = 0, ay = 0;
    KVgetwindowspecs(window, &wx, &wy, nullptr, nullptr, nullptr);
    KVgetdragareaspecs(window, area, &ax, &ay, nullptr, nullptr, nullptr, nullptr);
    // The pointer is relative to the area and the area to its window, so all three offsets add up
    // to the coordinates the pick window's position uses.
    int x = wx + ax + relx, y = wy + ay + rely;
    return x >= px && x < px + pwd && y >= py && y < py + pht;
}

bool window_shown(const char *name)
{
    int active = 0;
    KVgetwindowspecs(name, nullptr, nullptr, nullptr, nullptr, &active);
    return active != 0;
}

int bstore_mode() { return UseBstore ? BSTORE : NOBSTORE; }
