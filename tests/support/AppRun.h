#pragma once
// Runs the real program as a child process, headless, with a fresh preference folder.
#include <string>
#include <vector>

namespace swtest {

struct AppOutcome {
    int status = -1;
    std::vector<std::string> out;  // stdout lines, "T TEXT"
    std::string err;
};

// `args` go to the program as they stand; --prefs is added, pointing at a folder made for
// this test (or at `prefsDir` when given, so that two runs can share one), and so is --cache
// (unless `args` name one), so that no test writes into the user's own cache. The program
// runs in `cwd` when given.
AppOutcome RunApp(const std::string& args, const std::string& prefsDir = "", const std::string& cwd = "");

// "12.345 TEXT" -> "TEXT"
std::string LogText(const std::string& line);

// The texts of `out` that start with `prefix`, in order.
std::vector<std::string> LinesStartingWith(const AppOutcome& o, const std::string& prefix);

}  // namespace swtest
