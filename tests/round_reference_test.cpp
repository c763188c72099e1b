// A whole round, headless and seeded, must log what its kept reference holds, line for line
// and to the millisecond: a completion a frame late or a delay half a second short anywhere
// in the round fails here even where no test of its own looks at the time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/AppRun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDir = fs::path(SW_TEST_FIXTURES) / "round";

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// `diff -u` of the reference and what the round logged now, at most `maxLines` of it.
std::string Diff(const fs::path& reference, const std::string& now, std::size_t maxLines = 120) {
    const fs::path got = fs::temp_directory_path() / ("sw_round_" + std::to_string(::getpid()) + ".log");
    std::ofstream(got, std::ios::binary) << now;
    std::string cmd = "diff -u '" + reference.string() + "' '" + got.string() + "'";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    fs::remove(got);
    std::istringstream in(out);
    std::string kept, line;
    std::size_t lines = 0;
    while (std::getline(in, line) && lines++ < maxLines) kept += line + "\n";
    if (lines > maxLines) kept += "... (more)\n";
    return kept;
}

}  // namespace

TEST(RoundReference, TheSeededHeadlessRoundLogsItsReferenceLineForLine) {
    const std::string args = Trimmed(ReadFile(kDir / "args"));
    ASSERT_FALSE(args.empty()) << "no " << (kDir / "args");
    const std::string reference = ReadFile(kDir / "round.log");
    ASSERT_FALSE(reference.empty()) << "no reference; make it with tools/round_reference.sh";
    swtest::AppOutcome o = swtest::RunApp(args);
    ASSERT_EQ(o.status, 0) << o.err;
    std::string now;
    for (const std::string& l : o.out) now += l + "\n";
    if (now == reference) return;
    ADD_FAILURE() << "slimeworks " << args << " logged another round than " << (kDir / "round.log").string()
                  << " (- reference, + now):\n"
                  << Diff(kDir / "round.log", now)
                  << "If every change above is meant, make the reference again with "
                     "tools/round_reference.sh [PROGRAM] and commit it.";
}

TEST(RoundReference, OneSeedGivesOneRound) {
    // Three runs of one seed, an ad break on the way: the same log, timestamps included.
    const std::string args = "--headless --autoplay --seed 5 --memory-mb 4096 --until scene4";
    swtest::AppOutcome first = swtest::RunApp(args);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_GT(first.out.size(), 100u);
    for (int run = 2; run <= 3; ++run) {
        swtest::AppOutcome again = swtest::RunApp(args);
        EXPECT_EQ(again.out, first.out) << "run " << run;
    }
}
