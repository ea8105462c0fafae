#include "app/data/places.h"

#include "app/data/config.h"
#include "platform/platform.h"
#include "toolkit/log.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

std::string installed_app_dir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    fs::path app = fs::weakly_canonical(exe.parent_path() / ".." / "share" / "tarnwick" / "app", ec);
    if (ec || !fs::is_regular_file(app / Config_name, ec)) return "";
    return app.string() + "/";
}

static std::string home_dir()
{
    const char *home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd *pw = getpwuid(getuid())) return pw->pw_dir;
    return "/";
}

std::string user_dir()
{
    // XDG base directories: a relative value is ignored.
    const char *xdg = std::getenv("XDG_DATA_HOME");
    fs::path base = xdg && xdg[0] == '/' ? fs::path(xdg) : fs::path(home_dir()) / ".local" / "share";
    return (base / "tarnwick").string();
}

std::string settle_places()
{
    std::error_code ec;
    if (fs::exists(Config_name, ec)) return "";
    std::string app = installed_app_dir();
    if (app.empty()) return "";
    std::string dir = user_dir();
    fs::create_directories(dir, ec);
    if (ec || chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "tarnwick: cannot use |%s| for the logs and screen dumps: %s\n",
                     dir.c_str(), ec ? ec.message().c_str() : "cannot enter it");
        std::exit(1);
    }
    if (app.size() > NAME_LEN - 1)
        KVelog(-1, "Installed data directory longer than %d characters: |%s|\n", NAME_LEN - 1,
               app.c_str());
    return app;
}

void print_places(FILE *out)
{
    std::fprintf(out,
                 "\nFiles:\n"
                 "  With a config.kvc in the working directory, tarnwick reads it and the data\n"
                 "  it names, and writes error.log, output.log and its screen dumps\n"
                 "  (tarnwk00.png, tarnwk01.gif, ...) there. Without one it reads the data\n"
                 "  installed in share/tarnwick beside its bin directory and writes those files\n"
                 "  to $XDG_DATA_HOME/tarnwick (~/.local/share/tarnwick when XDG_DATA_HOME is\n"
                 "  unset), which it creates when missing. There user.kvc keeps your settings\n"
                 "  and the subjects --import adds (their files in dbase/ beside it); it is\n"
                 "  read after the installed configuration. Nothing is written into the\n"
                 "  installation.\n"
                 "  Tables saved as CSV (tarnwk00.csv, ...) and rankings kept (NAME.twr, and\n"
                 "  last.twr, the ranking on show when the program last ended) go there too.\n");
    std::error_code ec;
    bool local = fs::exists(Config_name, ec);
    std::string app = installed_app_dir();
    std::fprintf(out, "\nThis run:\n");
    if (local) {
        std::fprintf(out, "  config.kvc, logs and screen dumps in %s\n", fs::current_path(ec).c_str());
    } else if (!app.empty()) {
        std::fprintf(out, "  installed data in %s\n",
                     fs::path(app).parent_path().parent_path().c_str());
        std::fprintf(out, "  logs and screen dumps in %s\n", user_dir().c_str());
    } else {
        std::fprintf(out, "  no config.kvc here and no installed data: nothing to run on\n");
    }
}

std::string fit_path(const std::string &path, int wd)
{
    if (KVtextwidth(path.c_str()) <= wd) return path;
    for (size_t cut = 1; cut < path.size(); cut++) {
        std::string shown = "..." + path.substr(cut);
        if (KVtextwidth(shown.c_str()) <= wd) return shown;
    }
    return path;
}
