#include "program_session.h"

#include "test_support.h"

#include "app/data/data_files.h"
#include "app/data/data_model.h"
#include "app/startup.h"
#include "platform/platform.h"
#include "toolkit/event_loop.h"
#include "toolkit/interface_model.h"
#include "toolkit/toolkit.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace tw_session {

std::string lay_out(const std::string &dir, const SessionOptions &opt, bool copy_dbase)
{
    const fs::path src = tw_test::source_dir();
    const fs::path root = dir;
    fs::create_directories(root / "app");
    std::string config = tw_test::read_file((src / "data/app/config.kvc").string());
    for (const std::string &line : opt.config_lines) config += line + "\n";
    tw_test::write_file((root / "app/config.kvc").string(), config);
    fs::copy_file(src / "data/app/tarnwick.inf", root / "app/tarnwick.inf",
                  fs::copy_options::overwrite_existing);
    const fs::path dbase = opt.dbase_dir.empty() ? src / "data/dbase" : fs::path(opt.dbase_dir);
    if (copy_dbase)
        fs::copy(dbase, root / "dbase", fs::copy_options::recursive);
    else
        fs::create_directory_symlink(dbase, root / "dbase");
    fs::create_directory_symlink(src / "data/info", root / "info");
    return (root / "app").string();
}

std::string scratch_app_dir()
{
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/tarnwick-bench-XXXXXX";
        const char *root = mkdtemp(tmpl);
        if (!root) return dir;
        static std::string cleanup = root;
        std::atexit([] { std::filesystem::remove_all(cleanup); });
        dir = lay_out(cleanup + "/tree");
    }
    return dir;
}

static void handle(KVEvent *ev) { KVPdo_one_event(ev); }

void start(const std::string &app_dir)
{
    reset_program_state();
    fs::current_path(app_dir);
    KVPset_headless(1);
    start_data();
    start_interface(0, nullptr);
    KVPpush_expose();
    KVPpush_ticks(2);
    KVPrun_events(handle);
}

int run(const std::string &script)
{
    if (!KVPpush_script(script.c_str())) {
        ADD_FAILURE() << "bad script line: " << KVPscript_error();
        return 0;
    }
    return KVPrun_events(handle);
}

void stop() { reset_program_state(); }

static std::string click_at(int x, int y)
{
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string click_button(const char *window, const char *button)
{
    int wx = 0, wy = 0, bx = 0, by = 0, bwd = 0, bht = 0;
    KVgetwindowspecs(window, &wx, &wy, nullptr, nullptr, nullptr);
    KVgetbuttonspecs(window, button, &bx, &by, &bwd, &bht, nullptr);
    return click_at(wx + bx + bwd / 2, wy + by + bht / 2);
}

std::string pick_list_row(const char *area, int k)
{
    int wx, wy, ax, ay, lx, ly, lht;
    KVgetwindowspecs("PickList", &wx, &wy, nullptr, nullptr, nullptr);
    KVgetdragareaspecs("PickList", area, &ax, &ay, nullptr, nullptr, nullptr, nullptr);
    KVgetfieldrect(area[8] == '1' ? "PickLab1" : "PickLab2", &lx, &ly, nullptr, &lht, nullptr);
    return "click " + std::to_string(wx + ax + lx + 20) + " " + std::to_string(wy + ay + ly + lht * k + lht / 2) +
           "\n";
}

std::string choose_item(const char *menu, const char *item)
{
    int m = getname(Popups, InfState.numpopups, menu, "popup");
    std::string script;
    for (int w = 0; w < InfState.numwindows && script.empty(); w++)
        for (int b = 0; b < Win[w].numbuttons; b++)
            if (Win[w].wb[b].popupmenunum == m) {
                script = click_button(Win[w].name, Win[w].wb[b].name);
                break;
            }
    int slot = 0;
    for (int i = 0; i < Popups[m].numitems; i++) {
        if (KVstricmp(Popups[m].item[i].name, item) == 0) break;
        if (Popups[m].item[i].active != INVISIBLE) slot++;
    }
    return script + click_at(Popups[m].x + 10, Popups[m].y + 15 * slot + 10);
}

int stat_index(const char *slabel)
{
    for (int i = 0; i < Stats.numstats && i < static_cast<int>(Stats.list.size()); i++)
        if (std::strcmp(Stats.list[i].slabel, slabel) == 0) return i;
    ADD_FAILURE() << "no statistic " << slabel;
    return 0;
}

bool shown(const char *window)
{
    int active = 0;
    KVgetwindowspecs(window, nullptr, nullptr, nullptr, nullptr, &active);
    return active != 0;
}

int pixel(int x, int y) { return KVPget_pixel(x, y); }

std::vector<unsigned char> screen()
{
    std::vector<unsigned char> px(640 * 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) px[y * 640 + x] = static_cast<unsigned char>(pixel(x, y));
    return px;
}

bool save_png(const std::string &path) { return KVPsave_png(path.c_str()) == 1; }

int count_colour(int x, int y, int wd, int ht, int c)
{
    int n = 0;
    for (int j = y; j < y + ht; j++)
        for (int i = x; i < x + wd; i++)
            if (KVPget_pixel(i, j) == c) n++;
    return n;
}

int menu_item_state(const char *menu, const char *item)
{
    int m = getname(Popups, InfState.numpopups, menu, "popup");
    int i = getname(Popups[m].item, Popups[m].numitems, item, "item");
    return Popups[m].item[i].active;
}

}  // namespace tw_session
