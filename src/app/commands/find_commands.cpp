#include "app/commands/find_commands.h"

#include "app/data/data_model.h"
#include "app/views/graph_view.h"
#include "app/views/map_view.h"
#include "app/views/pick_window.h"
#include "toolkit/log.h"

int call_find_on_map(const char *, int, int, int)
{
    if (PickFunction == FIND_CNTY_ON_MAP) {
        const int slot = ListRecs[LIST_RIGHT].slot_picked;
        if (slot < 0) return 0;
        HighlightCnty = static_cast<int16_t>(StartCt + slot);
        KVelog(0, "StartCt: %d; ListRecs[CNTY_LIST].slot_picked: %d; HighlightCnty: %d\n", StartCt,
               slot, HighlightCnty);
        return find_on_map(HighlightCnty, FIND_CNTY_ON_MAP);
    }
    if (PickFunction == FIND_STATE_ON_MAP) {
        const int s = getstate(ListRecs[LIST_LEFT].slot_picked);
        if (s < 0) return 0;
        HighlightSt = static_cast<int16_t>(s);
        return find_on_map(HighlightSt, FIND_STATE_ON_MAP);
    }
    return 0;
}

int call_find_on_graph(const char *, int, int, int)
{
    if (PickFunction == FIND_CNTY_ON_GRAPH) {
        const int slot = ListRecs[LIST_RIGHT].slot_picked;
        if (slot >= 0) find_on_graph(StartCt + slot, PickFunction);
    } else if (PickFunction == FIND_STATE_ON_GRAPH) {
        const int s = getstate(ListRecs[LIST_LEFT].slot_picked);
        if (s >= 0) find_on_graph(s, PickFunction);
    }
    return 1;
}
