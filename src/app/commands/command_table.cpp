#include "app/commands/command_table.h"

#include "app/commands/find_commands.h"
#include "app/commands/main_commands.h"
#include "app/commands/pick_states.h"
#include "app/commands/preferences.h"
#include "app/views/graph_view.h"
#include "app/views/map_view.h"
#include "app/views/pick_window.h"
#include "app/views/scroll_bars.h"
#include "app/views/set_rank.h"
#include "app/views/spread_headers.h"
#include "app/views/spreadsheet.h"
#include "app/views/view_layout.h"

namespace {
int redraw_all_cmd(const char *name, int x, int y, int code) { return redraw_all(name, x, y, code); }
}  // namespace

// The order is kept as it stands: interface files and saved tables refer to it by position.
const IntrFunction FuncNames[NumFuncs] = {
    {"CancelQuit", cancelquit},
    {"CancelDump", canceldump},
    {"ClearAll", clear_rank_stats},
    {"CntyList", cnty_list},
    {"ConfirmQuit", confirmquit},
    {"ConfirmDump", confirmdump},
    {"Cnty", menu},
    {"DBThickness", dbthickness},
    {"DoIntro", do_intro},
    {"DoQuit", doquit},
    {"DragGetPick0", draggetpick0},
    {"DragGetPick1", draggetpick1},
    {"DragGetPick2", draggetpick2},
    {"DragStMap", drag_st_map},
    {"DragCntyMap", drag_cnty_map},
    {"DragRank", drag_rank},
    {"DragRankWgt", drag_rank_wgt},
    {"DragRankLbl", drag_rank_lbl},
    {"DumpScreen", dumpscreen},
    {"File", menu},
    {"FindOnGraph", call_find_on_graph},
    {"FindOnMap", call_find_on_map},
    {"FindCnty", find_cnty},
    {"FindSt", find_st},
    {"FullCoverage", full_coverage},
    {"GFFormat", menu},
    {"GraphDrag", graph_drag},
    {"GraphListDrag", graph_list_drag},
    {"GraphDone", graph_done},
    {"Help", menu},
    {"HelpDone", helpdone},
    {"HelpNext", helpnext},
    {"HelpPrev", helpprev},
    {"Info", info},
    {"KeyFunc", key_func},
    {"MainCmd", maincmd},
    {"FileHelp", file_help},
    {"DataHelp", data_help},
    {"ViewHelp", view_help},
    {"PrefHelp", pref_help},
    {"ClassMethod", choose_class_method},
    {"no_op", no_op},
    {"Okay", okay},
    {"PickListDown", pick_list_down},
    {"PickListUp", pick_list_up},
    {"PickCancel", pick_cancel},
    {"PickDone", pick_done},
    {"PickSubj", pick_subj},
    {"Prefs", menu},
    {"Quit", quit},
    {"RedrawAll", redraw_all_cmd},
    {"SBorder", sborder},
    {"ScrollUpLine0", scrollupline0},
    {"ScrollUpLine1", scrollupline1},
    {"ScrollUpLine2", scrollupline2},
    {"ScrollUpLine3", scrollupline3},
    {"ScrollUpLine4", scrollupline4},
    {"ScrollDnLine0", scrolldnline0},
    {"ScrollDnLine1", scrolldnline1},
    {"ScrollDnLine2", scrolldnline2},
    {"ScrollDnLine3", scrolldnline3},
    {"ScrollDnLine4", scrolldnline4},
    {"ScrollBar", scrollbar},
    {"SetFormat", set_format},
    {"SetRankCancel", setrankcancel},
    {"SetRankDone", set_rank_done},
    {"SetGraphStyle", set_graph_style},
    {"SpreadDrag", spread_drag},
    {"HeadDrag", head_drag},
    {"SNoBorder", sborder},
    {"StList", st_list},
    {"St", menu},
    {"VersionCmd", versioncmd},
    {"View", menu},
    {"SetViews", call_set_views},
    {"CntyMapMagn", change_cnty_map_magn},
    {"TargDrag", target_drag},
};

void register_commands() { KVregistercommands(FuncNames, NumFuncs); }
