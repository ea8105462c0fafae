// Where the program reads and writes: the per-user directory from the environment, a
// working directory with config.kvc left as it is, and paths shortened for the dump window.
#include "test_support.h"

#include "app/data/places.h"
#include "platform/platform.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char *name, std::optional<std::string> value) : name_(name)
    {
        if (const char *old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvVar()
    {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char *name_;
    std::optional<std::string> old_;
};

class Places : public tw_test::TempDirTest {};

TEST_F(Places, UserDirectoryFollowsXdgDataHomeOnlyWhenAbsolute)
{
    struct Case {
        std::optional<std::string> xdg;
        std::string want;
    };
    const Case cases[] = {
        {std::string("/srv/people/ann/data"), "/srv/people/ann/data/tarnwick"},
        {std::nullopt, "/home/ann/.local/share/tarnwick"},
        {std::string(""), "/home/ann/.local/share/tarnwick"},
        {std::string("relative/data"), "/home/ann/.local/share/tarnwick"},
    };
    EnvVar home("HOME", std::string("/home/ann"));
    for (const Case &c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(user_dir(), c.want) << (c.xdg ? *c.xdg : "unset");
    }
}

TEST_F(Places, ConfigurationInTheWorkingDirectoryChangesNothing)
{
    tw_test::write_file("config.kvc", "database= TW_config\n");
    EnvVar xdg("XDG_DATA_HOME", dir_ + "/xdg");
    const fs::path before = fs::current_path();
    EXPECT_EQ(settle_places(), "");
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_FALSE(fs::exists(dir_ + "/xdg"));
}

TEST_F(Places, TheTestProgramHasNoInstalledData)
{
    // A program in a build tree: no share/tarnwick beside it, so start-up stays as it was.
    EnvVar xdg("XDG_DATA_HOME", dir_ + "/xdg");
    EXPECT_EQ(installed_app_dir(), "");
    EXPECT_EQ(settle_places(), "");
    EXPECT_FALSE(fs::exists(dir_ + "/xdg"));
}

TEST_F(Places, LongPathsKeepTheirEndInTheDumpWindow)
{
    KVPreset_platform();
    KVPset_headless(1);
    KVPinit_system("test");
    KVsetfont(LARGE);
    const std::string path = "/home/someone/with/a/long/home/.local/share/tarnwick/tarnwk00.bmp";
    EXPECT_EQ(fit_path("/tmp/tarnwk00.bmp", 300), "/tmp/tarnwk00.bmp");
    const std::string shown = fit_path(path, 200);
    EXPECT_EQ(shown.substr(0, 3), "...");
    EXPECT_EQ(path.substr(path.size() - (shown.size() - 3)), shown.substr(3));
    EXPECT_LE(KVtextwidth(shown.c_str()), 200);
    EXPECT_GT(KVtextwidth(("..." + path.substr(path.size() - shown.size() + 2)).c_str()), 200);
    KVPreset_platform();
}

}  // namespace
