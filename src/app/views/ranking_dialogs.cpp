#include "app/views/ranking_dialogs.h"

#include "app/data/places.h"
#include "app/views/window_helpers.h"
#include "toolkit/event_loop.h"
#include "toolkit/toolkit.h"

#include <cctype>

RankingDialogsState RankingDialogs;

namespace {

constexpr int ROW_HT = 14;
constexpr size_t NAME_MAX_TYPED = 40;

std::string &Typed = RankingDialogs.Typed;
std::vector<std::string> &Names = RankingDialogs.Names;
int &Top = RankingDialogs.Top;
int &Picked = RankingDialogs.Picked;
std::string &SavedHeading = RankingDialogs.SavedHeading, &SavedPath = RankingDialogs.SavedPath;

void draw_name_field()
{
    if (!window_shown("SaveRank")) return;
    CurrentWindow keep("SaveRank");  // the dialogs are drawn from handlers of other windows
    int x, y, wd, ht, color;
    clear_framed_field("SaveRank", "RankName", &x, &y, &wd, &ht, &color);
    KVsetfont(LARGE);
    KVsetcolor(color);
    // The end of a long name stays in sight, with the caret after it.
    const std::string shown = fit_path(Typed + "_", wd - 10);
    KVwwriteclippedmsg(x + 2, y + 14, wd - 4, ht - 2, x + 5, y + 14, shown.c_str());
}

int rows_shown()
{
    int ht = 0;
    KVgetdragareaspecs("OpenRank", "RankList", nullptr, nullptr, nullptr, &ht, nullptr, nullptr);
    return ht / ROW_HT > 0 ? ht / ROW_HT : 1;
}

void draw_rank_list()
{
    if (!window_shown("OpenRank")) return;
    CurrentWindow keep("OpenRank");
    int x, y, wd, ht, bg;
    KVgetdragareaspecs("OpenRank", "RankList", &x, &y, &wd, &ht, nullptr, &bg);
    KVsetcolor(bg);
    KVwfillrect(x, y, wd, ht);
    KVframedragarea("OpenRank", "RankList", KVconvertcolor("pltlec"), KVconvertcolor("plbrec"));
    KVsetfont(SMALL);
    const int rows = rows_shown();
    for (int r = 0; r < rows && Top + r < static_cast<int>(Names.size()); r++) {
        const int i = Top + r;
        std::string label = Names[i];
        if (label.size() > 4) label.resize(label.size() - 4);  // without ".twr"
        if (i == Picked) {
            KVsetcolor(KVconvertcolor("bluegray"));
            KVwfillrect(x + 2, y + 1 + r * ROW_HT, wd - 4, ROW_HT);
        }
        KVsetcolor(KVconvertcolor(i == Picked ? "ItemHilite" : "navy"));
        KVwwriteclippedmsg(x + 3, y + 11 + r * ROW_HT, wd - 6, ROW_HT, x + 5, y + 11 + r * ROW_HT,
                           KVfittext(label, wd - 10).c_str());
    }
    const bool more_up = Top > 0, more_down = Top + rows < static_cast<int>(Names.size());
    if (more_up) KVenablebutton("OpenRank", "RankPrev", 1);
    else KVdisablebutton("OpenRank", "RankPrev", 1);
    if (more_down) KVenablebutton("OpenRank", "RankNext", 1);
    else KVdisablebutton("OpenRank", "RankNext", 1);
    if (Picked >= 0) KVenablebutton("OpenRank", "OpenRankOK", 1);
    else KVdisablebutton("OpenRank", "OpenRankOK", 1);
}

void write_saved_file()
{
    if (!window_shown("SavedFile")) return;
    CurrentWindow keep("SavedFile");
    KVsetcolor(KVconvertcolor("Black"));
    KVsetfont(LARGE);
    KVwwritemsg(6, 30, SavedHeading.c_str());
    int wd = 0;
    KVgetwindowspecs("SavedFile", nullptr, nullptr, &wd, nullptr, nullptr);
    KVwwritemsg(6, 45, ("   " + fit_path(SavedPath, wd - 30)).c_str());
}

}  // namespace

void open_save_rank_window()
{
    Typed.clear();
    if (!window_shown("SaveRank")) KVdrawnamedwindow("SaveRank", bstore_mode(), 1);
    draw_name_field();
}

bool save_rank_type(int ch)
{
    if (ch == 8 || ch == 127) {
        if (!Typed.empty()) Typed.pop_back();
    } else if (ch > 0 && ch < 128 &&
               (std::isalnum(static_cast<unsigned char>(ch)) || ch == ' ' || ch == '-' || ch == '_')) {
        if (Typed.size() >= NAME_MAX_TYPED) {
            KVbell();
            return true;
        }
        Typed += static_cast<char>(ch);
    } else {
        return false;
    }
    draw_name_field();
    return true;
}

const std::string &save_rank_name() { return Typed; }

void open_open_rank_window(const std::vector<std::string> &names)
{
    Names = names;
    Top = 0;
    Picked = -1;
    if (!window_shown("OpenRank")) KVdrawnamedwindow("OpenRank", bstore_mode(), 1);
    draw_rank_list();
}

std::string open_rank_picked()
{
    return Picked >= 0 && Picked < static_cast<int>(Names.size()) ? Names[Picked] : "";
}

void open_rank_page(int step)
{
    const int rows = rows_shown(), n = static_cast<int>(Names.size());
    int top = Top + step * rows;
    if (top > n - rows) top = n - rows;
    if (top < 0) top = 0;
    Top = top;
    draw_rank_list();
}

int open_rank_drag(const char *, int, int y, int status)
{
    if (status != MOUSE_CLICK) return 1;
    const int r = (y - 1) / ROW_HT;
    if (r < 0 || r >= rows_shown() || Top + r >= static_cast<int>(Names.size())) return 1;
    Picked = Top + r;
    draw_rank_list();
    return 1;
}

void show_saved_file(const std::string &heading, const std::string &path)
{
    SavedHeading = heading;
    SavedPath = path;
    if (!window_shown("SavedFile")) KVdrawnamedwindow("SavedFile", bstore_mode(), 1);
    else KVredrawnamedwindow("SavedFile");
    write_saved_file();
}

int TWredrawSaveRankW()
{
    KVredrawnamedwindow("SaveRank");
    draw_name_field();
    return 1;
}

int TWredrawOpenRankW()
{
    KVredrawnamedwindow("OpenRank");
    draw_rank_list();
    return 1;
}

int TWredrawSavedFileW()
{
    KVredrawnamedwindow("SavedFile");
    write_saved_file();
    return 1;
}
