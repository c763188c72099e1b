/*
 * Builds one shell command from a test's arguments, runs the program to its end and returns its
 * exit status with both output streams. The streams pass through files in a scratch folder that is
 * removed before and after the run. The line helpers then work on the captured output without its
 * leading times.
 */
#include "support/AppRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace swtest {

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}
}  // namespace

AppOutcome RunApp(const std::string& args, const std::string& prefsDir, const std::string& cwd) {
    // Null outside a running test, so RunApp has to be called from inside one.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised names contain slashes, which would make nested folders: "Steps/StepRuns"
    // becomes "Steps_StepRuns".
    for (char& c : name)
        if (c == '/') c = '_';
    fs::path dir = fs::temp_directory_path() / ("sw_app_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir / "prefs");
    std::string prefs = prefsDir.empty() ? (dir / "prefs").string() : prefsDir;
    std::string cache =
        args.find("--cache") == std::string::npos ? " --cache '" + (dir / "cache").string() + "'" : "";
    std::string cmd = (cwd.empty() ? "" : "cd '" + cwd + "' && ") +
                      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(SW_APP_PATH) + "' " +
                      args + " --prefs '" + prefs + "'" + cache + " >'" + (dir / "out").string() + "' 2>'" +
                      (dir / "err").string() + "'";
    int raw = std::system(cmd.c_str());
    AppOutcome o;
    // An exit code of 3 comes back as 3; a shell ended by a signal gives -1.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(ReadAll(dir / "out"));
    for (std::string l; std::getline(lines, l);) o.out.push_back(l);
    o.err = ReadAll(dir / "err");
    fs::remove_all(dir);
    return o;
}

std::string LogText(const std::string& line) {
    std::size_t sp = line.find(' ');
    // Only the first space is cut, so "1.500  Collide" keeps the second one and yields " Collide".
    return sp == std::string::npos ? line : line.substr(sp + 1);
}

std::vector<std::string> LinesStartingWith(const AppOutcome& o, const std::string& prefix) {
    std::vector<std::string> found;
    for (auto& l : o.out) {
        std::string t = LogText(l);
        if (t.rfind(prefix, 0) == 0) found.push_back(t);
    }
    return found;
}

}  // namespace swtest
