#include "app/data/data_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

DataSetState DataSet;
PickingState Picker;
Virt2DArrayT SpreadData;

char *insert_commas(char *num_buffer)
{
    int len = static_cast<int>(std::strlen(num_buffer));
    int tail = 0;
    for (int p = len; p >= 1; p--) {  // index 0 is never taken for the point
        if (num_buffer[p] == '.') {
            tail = len - p;
            break;
        }
    }
    char out[2 * NAME_LEN];
    int o = 0;
    for (int i = 0; i < len && o < static_cast<int>(sizeof out) - 2; i++) {
        out[o++] = num_buffer[i];
        int k = len - 1 - tail - i;
        if (k > 0 && k % 3 == 0 && num_buffer[i] != '-') out[o++] = ',';
    }
    out[o] = '\0';
    std::memcpy(num_buffer, out, o + 1);
    return num_buffer;
}

char *format_commas(char *buf, size_t size, const char *fmt, double value)
{
    char num[400];  // room for any double in "%.2f"
    std::snprintf(num, sizeof num, fmt, value);
    insert_commas(num);
    std::snprintf(buf, size, "%s", num);
    return buf;
}

const char *get_precision()
{
    if (ProgramState == STAT_SHOWN) {
        // The statistic on show, never the one a pick under way has its cursor on.
        int stat = ListRecs.size() > 2 ? ListRecs[LIST_RIGHT].item_shown : -1;
        if (stat >= 0 && stat < Stats.numstats && Stats.list[stat].is_int) return "%.0f";
    }
    return "%.2f";
}

void init_list_recs()
{
    ListRecs.assign(NUM_LIST_RECS, ListRec{});
}

ListRec *find_list_rec(int handle)
{
    for (auto &r : ListRecs)
        if (r.handle == handle) return &r;
    return nullptr;
}

bool state_slot_unused(int code)
{
    return code >= 0 && code < static_cast<int>(State.size()) && State[code].abbrev[0] == '\0';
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

int county_name_span(int index, const char **name)
{
    *name = "";
    if (index < 0 || index >= NumCounties || index >= static_cast<int>(County.size())) return 0;
    const int size = static_cast<int>(CntyString.size());
    const int start = County[index].namepos;
    int end = index + 1 < NumCounties ? County[index + 1].namepos : CntyStringLen;
    if (start >= size) return 0;
    end = std::min(end, size);
    *name = CntyString.data() + start;
    return std::max(end - start, 0);
}

char *division_name(char *buf, int index, division divtype)
{
    if (index < 0 || index >= NumCounties) return buf;
    const Staterec &st = State[County[index].fips / 1000];
    if (divtype == CNTY) {
        const char *name = nullptr;
        int len = county_name_span(index, &name);
        std::snprintf(buf, NAME_LEN, "%.*s, %s", len, name, st.abbrev);
    } else if (divtype == STATE) {
        std::snprintf(buf, NAME_LEN, "%s", st.name);
    }
    return buf;
}
