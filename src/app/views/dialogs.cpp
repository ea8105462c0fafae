#include "app/views/dialogs.h"

#include "app/data/places.h"
#include "app/views/window_helpers.h"
#include "toolkit/toolkit.h"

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

void alert_naming(const char *first, const char *second, const std::string &line, const char *last, int helpmsg)
{
    KValert(helpmsg, bstore_mode(), first, second, "MapErrFile", last, "");
    AlertFile = line;
    write_alert_file();
}

void show_write_failure(int helpmsg, const std::string &cause)
{
    KVsetmsg(("hm" + std::to_string(10 * helpmsg + 1)).c_str(), cause.c_str());
    // The same message again with another cause is written anew.
    KVdisplayhelpmessage(KVgetcurrmsg() == helpmsg ? -1 : helpmsg);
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

void show_dump_format()
{
    const char *msg;
    switch (GraphFileFmt) {
    case BMP_16: msg = "bmp16msg"; break;
    case PS_GRAY: msg = "psgraymsg"; break;
    case PS_COLOR: msg = "pscolormsg"; break;
    case GIF_16: msg = "gif16msg"; break;
    case PNG_16: msg = "png16msg"; break;
    default: msg = "nofilemsg"; break;
    }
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
