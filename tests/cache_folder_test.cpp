// Where the picture store lives: one setting, and never the user's own cache in a test.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/BackendFactory.h"

namespace {

namespace fs = std::filesystem;

// Sets (or with nullopt unsets) an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change, since setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? (void)::setenv(name, value->c_str(), 1) : (void)::unsetenv(name);
    }
    // A variable that did not exist is removed again, not left behind as an empty one.
    ~EnvVar() { old_ ? (void)::setenv(name_, old_->c_str(), 1) : (void)::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the guard; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(CacheFolder, ComesFromTheOptionElseXdgElseHome) {
    struct Case {
        const char* label;
        std::string option;
        // An empty string sets the variable to nothing, while nullopt removes it; both situations
        // have cases below.
        std::optional<std::string> xdg, home;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"the option wins", "/tmp/c", "/x", "/h", "/tmp/c/pictures"},
        {"XDG_CACHE_HOME", "", "/x", "/h", "/x/slimeworks/pictures"},
        {"a relative XDG_CACHE_HOME is ignored", "", "rel", "/h", "/h/.cache/slimeworks/pictures"},
        {"an empty XDG_CACHE_HOME is ignored", "", "", "/h", "/h/.cache/slimeworks/pictures"},
        {"HOME", "", std::nullopt, "/h", "/h/.cache/slimeworks/pictures"},
        {"neither: no store", "", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both guards end with each pass of the loop, so no case sees the variables of the one
        // before.
        EnvVar xdg("XDG_CACHE_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(sw::PictureFolder(c.option), c.want);
    }
}

TEST(CacheFolder, ARunWithTheOptionWritesNowhereElse) {
    // The process id keeps simultaneous runs apart, and remove_all clears what an earlier process
    // with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("sw_cache_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const char* d : {"home", "xdg", "cache", "prefs"}) fs::create_directories(dir / d);
    auto run = [&](const std::string& cache) {
        // The variables are set for the child alone. The cd matters because shot.png and prefs are
        // relative and would otherwise land in the test's own working directory.
        std::string cmd =
            "cd '" + dir.string() + "' && HOME='" + (dir / "home").string() + "' XDG_CACHE_HOME='" +
            (dir / "xdg").string() + "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + SW_APP_PATH +
            "' --headless --scene mainmenu --screenshot shot.png --at 1 --max-seconds 2 --prefs prefs" +
            cache + " >/dev/null 2>&1";
        int raw = std::system(cmd.c_str());
        // std::system returns a wait status, not an exit code. A run ended by a signal becomes -1,
        // which cannot pass for success.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    ASSERT_EQ(run(" --cache '" + (dir / "cache").string() + "'"), 0);
    EXPECT_FALSE(fs::is_empty(dir / "cache" / "pictures"));
    EXPECT_TRUE(fs::is_empty(dir / "home"));
    // This has to be checked before the second run, which fills this very folder.
    EXPECT_TRUE(fs::is_empty(dir / "xdg"));
    // Without it, the pictures go under XDG_CACHE_HOME, never HOME.
    ASSERT_EQ(run(""), 0);
    EXPECT_FALSE(fs::is_empty(dir / "xdg" / "slimeworks" / "pictures"));
    EXPECT_TRUE(fs::is_empty(dir / "home"));
    fs::remove_all(dir);
}

}  // namespace
