// Helpers every command uses: writing into a field, highlighting a picked list item, and
// turning list positions into states, statistics and division names.
#include "app/commands/pick_lists.h"

#include "app/commands/app_state.h"
#include "app/data_model.h"
#include "toolkit/toolkit.h"

#include <cstdio>
#include <cstring>

void write_msg_in_field(const char *fname, int fontsize, const char *msg, const int *text_color_p,
                        const int *bg_color_p)
{
    int x, y, wd, ht, color;
    KVgetfieldrect(fname, &x, &y, &wd, &ht, &color);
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
    if (rec && prev_slot >= 0 && rec->curr_page <= prev_slot + 1 &&
        prev_slot + 1 < rec->curr_page + items_per_page)
        KVdrawlistitem(list, Unhighlight, prev_slot);
    KVdrawlistitem(list, Highlight, -1);
}

int getstate(int n)
{
    if (n < 0) return -1;
    for (int s = 0; s < NUM_STATE_SLOTS && s < static_cast<int>(State.size()); s++) {
        if (State[s].abbrev[0] == '\0') continue;
        if (n-- == 0) return s;
    }
    return -1;
}

int activestat(int n)
{
    int slot = n - StartStat;
    if (slot < 0) return -1;
    for (int s = StartStat; s >= 0 && s < Stats.numstats; s++) {
        const StatNameRec &st = Stats.list[s];
        int act = NewDivType == STATE ? st.state_act : NewDivType == CNTY ? st.county_act : 0;
        if (act && slot-- == 0) return s;
    }
    return -1;
}

char *division_name(char *buf, int index, division divtype)
{
    if (index < 0 || index >= NumCounties) return buf;
    const Countyrec &c = County[index];
    const Staterec &st = State[c.fips / 1000];
    if (divtype == CNTY) {
        int end = index + 1 < NumCounties ? County[index + 1].namepos : CntyStringLen;
        int len = end - c.namepos;
        if (len < 0) len = 0;
        if (c.namepos + len > static_cast<int>(CntyString.size()))
            len = static_cast<int>(CntyString.size()) - c.namepos;
        std::snprintf(buf, NAME_LEN, "%.*s, %s", len < 0 ? 0 : len, CntyString.data() + c.namepos,
                      st.abbrev);
    } else if (divtype == STATE) {
        std::snprintf(buf, NAME_LEN, "%s", st.name);
    }
    return buf;
}

void setNewDivType()
{
    ControlType c;
    KVgetlastcontrol(&c);
    if (KVstricmp(c.gname, "St") == 0) NewDivType = STATE;
    else if (KVstricmp(c.gname, "Cnty") == 0) NewDivType = CNTY;
}
