#include "app/views/dialogs.h"

#include "app/data/places.h"
#include "app/views/window_helpers.h"
#include "toolkit/table_checks.h"
#include "toolkit/toolkit.h"

#include <iterator>
#include <string>

char Helpfile[NAME_LEN] = "";

namespace {

// The path "DumpResults" shows, as written there.
std::string DumpResultPath;

void write_dump_result()
{
    KVsetcurrentnamedwindow("DumpResults");
    KVsetcolor(KVconvertcolor("Black"));
    KVsetfont(LARGE);
    KVwwritemsg(6, 30, "The screen was saved to file:");
    int wd = 0;
    KVgetwindowspecs("DumpResults", nullptr, nullptr, &wd, nullptr, nullptr);
    KVwwritemsg(6, 45, ("   " + fit_path(DumpResultPath, wd - 30)).c_str());
}

}  // namespace

int TWredrawHelpW()
{
    KVdohelpscreens(Helpfile, CurrPage, bstore_mode(), KVgetcurrmsg());
    return 1;
}

namespace {

std::string AlertFile;  // the file the alert names, if it names one

void write_alert_file()
{
    CurrentWindow keep("alert");
    KVsetfont(LARGE);
    KVsetcolor(KVconvertcolor("Black"));
    // clip_y is the baseline, as for the message: the call takes the ascent off itself.
    KVwwriteclippedmsg(6, 45, 286, 16, 10, 45, AlertFile.c_str());
}

}  // namespace

int TWredrawAlertW()
{
    KVredrawalert();
    if (!AlertFile.empty()) write_alert_file();
    return 1;
}

void alert_unreadable_file(const char *path)
{
    KValert(2, bstore_mode(), "MapErr1", "MapErr2", "MapErrFile", "MapErr3", "");
    AlertFile = path;
    write_alert_file();
}

void alert_naming(const char *first, const char *second, const std::string &line, const char *last)
{
    KValert(2, bstore_mode(), first, second, "MapErrFile", last, "");
    AlertFile = line;
    write_alert_file();
}

void alert_dump_failed()
{
    AlertFile.clear();
    KValert(2, bstore_mode(), "DumpErr1", "DumpErr2", "DumpErr3", "");
}

int TWredrawQuitW()
{
    KVredrawnamedwindow("Quit");
    return 1;
}

int TWredrawDumpW()
{
    KVredrawnamedwindow("Dump");
    show_dump_format();
    return 1;
}

int TWredrawDumpResultsW()
{
    KVredrawnamedwindow("DumpResults");
    write_dump_result();
    return 1;
}

namespace {

// Each GraphicsFileType: its item of the menu "GFFormat" and the message naming it.
struct DumpFormatRec {
    GraphicsFileType type;
    const char *item;  // none for NO_FILE
    const char *msg;
};
constexpr DumpFormatRec DumpFormats[] = {
    {NO_FILE, nullptr, "nofilemsg"}, {BMP_16, "BMP", "bmp16msg"},
    {PS_GRAY, "PSG", "psgraymsg"},   {PS_COLOR, "PSC", "pscolormsg"},
    {GIF_16, "GIF", "gif16msg"},     {PNG_16, "PNG", "png16msg"},
};
static_assert(std::size(DumpFormats) == NUM_GRAPHICS_FILE_TYPES, "a row for each GraphicsFileType");
static_assert(rows_follow_enum(DumpFormats, &DumpFormatRec::type), "DumpFormats in GraphicsFileType order");

}  // namespace

GraphicsFileType dump_format_of_item(const char *item)
{
    for (const DumpFormatRec &f : DumpFormats)
        if (item && f.item && KVstricmp(item, f.item) == 0) return f.type;
    return GIF_16;
}

void show_dump_format()
{
    const bool known = GraphFileFmt > NO_FILE && GraphFileFmt < NUM_GRAPHICS_FILE_TYPES;
    const char *msg = DumpFormats[known ? GraphFileFmt : NO_FILE].msg;
    if (!window_shown("Dump")) return;
    CurrentWindow keep("Dump");
    int x, y, wd, ht, color;
    clear_framed_field("Dump", "FileType", &x, &y, &wd, &ht, &color);
    KVsetcolor(color);
    KVsetfont(LARGE);
    KVwwritenamedmsg(x + 5, y + 12 + 2, msg);
}

void show_dump_result(const char *path)
{
    DumpResultPath = path ? path : "";
    write_dump_result();
}

void reset_dialogs()
{
    Helpfile[0] = '\0';
    DumpResultPath.clear();
    AlertFile.clear();
}
