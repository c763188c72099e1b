// Recording a session and playing it back: the real program records, headless or in a real
// window under Xvfb, and its replay must log the same lines and end on the same picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/AppRun.h"

namespace fs = std::filesystem;
using swtest::AppOutcome;
using swtest::RunApp;

namespace {

// Ends in a slash, so file names are added to it directly.
const std::string kFixtures = std::string(SW_TEST_FIXTURES) + "/replay/";

// Reads the bytes unchanged, since it serves for pictures as well as text. A file that cannot be
// opened gives an empty string and no error, so tests that compare two files check for emptiness
// first.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A newline at the end adds no empty line: "a\nb\n" and "a\nb" both give two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// A folder of this test's own, gone afterwards.
struct Scratch {
    fs::path dir;
    // The process id keeps test programs running at the same time apart, and the test's name keeps
    // tests apart. It has to be made inside a running test, as there is no current test info
    // otherwise. Two alive at once in one test would share a folder, so loops make one per turn
    // and let it go before the next.
    Scratch() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterised tests hold slashes, which would otherwise turn into folders
        // inside folders.
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("sw_replay_" + std::to_string(::getpid()) + "_" + name);
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    // Gives a string, not a path, because the results are mostly pasted into shell commands. An
    // empty name gives the folder itself with a slash at the end.
    std::string operator/(const std::string& f) const { return (dir / f).string(); }
};

// Moves on by one character after each find, so overlapping matches count too: "aa" is found twice
// in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// The real program in a real window on a virtual X display.
AppOutcome RunInWindow(const std::string& args, const Scratch& s) {
    fs::create_directories(s / "window_prefs");
    // A video driver set in the environment, such as the dummy one, is removed so that SDL opens a
    // window on the virtual display; sound stays on the dummy driver. The shell reads `args` as it
    // stands, so callers put their own quotes around paths in it.
    std::string cmd = "xvfb-run -a env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy '" +
                      std::string(SW_APP_PATH) + "' " + args + " --prefs '" + (s / "window_prefs") + "' >'" +
                      (s / "window_out") + "' 2>'" + (s / "window_err") + "'";
    int raw = std::system(cmd.c_str());
    AppOutcome o;
    // -1 stands for a run that did not exit by itself or could not be started. No exit status is
    // negative, so it never passes for one.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = Lines(ReadFile(s / "window_out"));
    o.err = ReadFile(s / "window_err");
    return o;
}

// Replays `recording` headless and checks it against the recorded run's lines and picture.
void ExpectSameReplay(const AppOutcome& recorded, const std::string& recording, const Scratch& s) {
    // The caller must have saved recorded.png in the same folder, with the same --at value as
    // here, or the two pictures would not be of the same moment.
    AppOutcome replayed =
        RunApp("--replay '" + recording + "' --screenshot '" + (s / "replayed.png") + "' --at 100000");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.err, "");
    EXPECT_EQ(replayed.out, recorded.out);
    std::string a = ReadFile(s / "recorded.png"), b = ReadFile(s / "replayed.png");
    // Two missing files would both read as empty and compare equal, so the recorded picture has to
    // be there.
    EXPECT_FALSE(a.empty());
    // Compared inside EXPECT_TRUE so that a failure prints this message and not the bytes of two
    // pictures.
    EXPECT_TRUE(a == b) << "the final screenshots differ";
}

// A small recording the damaged ones below are made from: half a second of the menu.
const std::string kIntact =
    "slimeworks recording 1\n"
    "seed 5\n"
    "scene mainmenu\n"
    "memory-mb 4096\n"
    "screen 1280 800\n"
    "pref 1 SomeKey\n"
    "frames\n"
    "1 step 0.016666668\n"
    "10 pointer 640 300 1 1 0\n"
    "12 pointer 650 300 0 0 1\n"
    "20 back\n"
    "end 30\n";

// Changes the first match only. `from` must occur in `s`: otherwise find gives npos and replace
// throws std::out_of_range, so a row that no longer fits kIntact fails loudly instead of testing
// an unchanged recording.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    return s.replace(s.find(from), from.size(), to);
}

// `n` lines "PREFIX<i>SUFFIX", i counting up from `first`.
std::string Many(const std::string& prefix, const std::string& suffix, int n, int first = 0) {
    // Many("", " back", 3, 20) gives the lines "20 back", "21 back" and "22 back".
    std::string out;
    for (int i = first; i < first + n; ++i) out += prefix + std::to_string(i) + suffix + "\n";
    return out;
}

}  // namespace

// Plays a session kept on disk, not one just made. A change in the game that alters how old input
// plays out shows here, even when a new recording and its replay still agree with each other.
TEST(Replay, TheCommittedWindowedStepOneSessionGivesTheLinesItLoggedWhenRecorded) {
    // Recorded with: xvfb-run -a slimeworks --autoplay --scene scene1 --until scene2 --seed 20
    //   --record scene1_window.rec > scene1_window.log
    AppOutcome o = RunApp("--replay '" + kFixtures + "scene1_window.rec'");
    EXPECT_EQ(o.status, 0) << o.err;
    std::vector<std::string> expected = Lines(ReadFile(kFixtures + "scene1_window.log"));
    // A missing or nearly empty log must fail here, before it is compared with the output.
    ASSERT_GT(expected.size(), 40u);
    EXPECT_EQ(o.out, expected);
}

TEST(Replay, HeadlessRunsReplayToTheSameLinesAndFinalPicture) {
    struct Row {
        const char* name;
        std::string args;
        std::vector<std::string> mustRecord;  // event lines the recording must hold
    };
    const Row rows[] = {
        {"the player through step 1",
         "--headless --autoplay --scene scene1 --until scene2 --seed 3",
         {" step ", " say autoplay: ", " pointer "}},
        {"the monkey from launch, with its back keys",
         "--headless --monkey 250 --seed 11 --max-seconds 50",
         {" back\n", " pointer "}},
        {"the player through the menu's ad with ad settings",
         "--headless --autoplay --scene mainmenu --until scene1 --ad-fill 1 --ad-latency 0.5 --memory-mb "
         "4096",
         {"ad-fill 1\n", "ad-latency 0.5\n", "memory-mb 4096\n"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // One folder per row, removed at the end of the turn, so no row can pass on files left by
        // the row before.
        Scratch s;
        AppOutcome recorded = RunApp(r.args + " --record '" + (s / "run.rec") + "' --screenshot '" +
                                     (s / "recorded.png") + "' --at 100000");
        ASSERT_EQ(recorded.status, 0) << recorded.err;
        std::string rec = ReadFile(s / "run.rec");
        // Shows that the run really put this kind of input or setting into its recording; without
        // it, a recording that lacked them could replay just as well and the row would prove
        // little.
        for (const std::string& line : r.mustRecord) EXPECT_GT(Count(rec, line), 0) << line;
        ExpectSameReplay(recorded, s / "run.rec", s);
    }
}

TEST(Replay, WindowedRunsUnderXvfbReplayHeadlessToTheSameLinesAndFinalPicture) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Row {
        const char* name;
        std::string args;
        int minSteps;  // different frame steps the recording must hold
    };
    const Row rows[] = {
        // Nobody touches it: frames step by the real clock.
        {"launch to the menu in real time", "--until mainmenu", 2},
        // The player's hands: fixed steps, presses and drags through the window's backend.
        {"the player from the menu into step 1",
         "--autoplay --scene mainmenu --until scene1 --memory-mb 4096", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Scratch s;
        AppOutcome recorded = RunInWindow(r.args + " --record '" + (s / "run.rec") + "' --screenshot '" +
                                              (s / "recorded.png") + "' --at 100000",
                                          s);
        ASSERT_EQ(recorded.status, 0) << recorded.err;
        std::string rec = ReadFile(s / "run.rec");
        // A step holds until another step line changes it; kIntact has one for all of its 30
        // frames. A run with fixed steps may therefore hold a single line, while the real clock
        // must give at least two. The message is cut to 2000 characters because recordings can be
        // long.
        EXPECT_GE(Count(rec, " step "), r.minSteps) << rec.substr(0, 2000);
        ExpectSameReplay(recorded, s / "run.rec", s);
    }
}

TEST(Replay, ADamagedOrForeignRecordingGivesOneLineAndExit64) {
    struct Row {
        const char* name;
        std::string text;
        std::string says;  // part of the one line on standard error
    };
    const Row rows[] = {
        {"intact", kIntact, ""},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a slimeworks recording"},
        {"another program's text", "{\"events\": []}\n", "not a slimeworks recording"},
        {"empty", "", "empty"},
        {"a later version", Replace(kIntact, "recording 1", "recording 2"),
         "line 1: a recording of version 2"},
        {"a version that is not a number", Replace(kIntact, "recording 1", "recording one"),
         "not a slimeworks recording"},
        {"an unknown event", Replace(kIntact, "20 back", "20 jump 3 4"),
         "line 11: a bad event line: \"20 jump 3 4\""},
        {"a pointer out of range", Replace(kIntact, "640 300", "1e999 300"), "line 9: a bad event line"},
        {"a flag that is not 0 or 1", Replace(kIntact, "1 1 0", "1 2 0"), "line 9: a bad event line"},
        {"frames out of order", Replace(kIntact, "12 pointer", "8 pointer"),
         "line 10: frame 8 comes after frame 10"},
        {"an event line with no frame", Replace(kIntact, "20 back", "back"), "line 11: not an event line"},
        {"no step for frame 1", Replace(kIntact, "1 step 0.016666668\n", ""),
         "the first event must be frame 1's step"},
        {"a header line it does not know", Replace(kIntact, "seed 5", "seed 5\ncolour red"),
         "line 3: not a header line"},
        {"a header without its seed", Replace(kIntact, "seed 5\n", ""), "the header has no \"seed\" line"},
        {"cut before its end line", Replace(kIntact, "end 30\n", ""), "cut short (no \"end\" line)"},
        {"cut inside a line", kIntact.substr(0, kIntact.size() - 3), "cut short"},
        {"cut inside the header", kIntact.substr(0, 40), "cut short"},
        {"an event after the end", kIntact + "31 back\n", "an event after the end line"},
        {"a zero byte in an event", Replace(kIntact, "20 back", std::string("20 ba\0ck", 8)),
         "line 11: holds a zero byte"},
        {"an end before the last event", Replace(kIntact, "end 30", "end 15"), "the end frame comes before"},
        // Counts past what any real session holds are refused, not taken at face value.
        {"an end a billion frames on", Replace(kIntact, "end 30", "end 1000000000"),
         "line 12: a bad end line"},
        {"an event a billion frames on", Replace(kIntact, "20 back", "1000000000 back"),
         "line 11: not an event line"},
        {"a screen past 8K", Replace(kIntact, "screen 1280 800", "screen 16384 16384"),
         "line 5: not a header line"},
        {"a resize past 8K", Replace(kIntact, "20 back", "20 size 8192 8192"), "line 11: a bad event line"},
        {"a stop past a million seconds",
         Replace(kIntact, "memory-mb 4096", "memory-mb 4096\nmax-seconds 1e30"), "line 5: not a header line"},
        {"an ad latency past an hour", Replace(kIntact, "memory-mb 4096", "memory-mb 4096\nad-latency 1e9"),
         "line 5: not a header line"},
        {"ten thousand and one preferences",
         Replace(kIntact, "pref 1 SomeKey\n", Many("pref 1 Key", "", 10001)), "more than 10000 preferences"},
        {"two million and one events", Replace(kIntact, "20 back\n", Many("", " back", 2000001, 20)),
         "more than 2000000 events"},
    };
    Scratch s;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string path = s / "damaged.rec";
        // Each row overwrites the same file. The stream is a temporary, so the file is written out
        // and closed at the end of this statement, before the program opens it.
        std::ofstream(path, std::ios::binary) << r.text;
        AppOutcome o = RunApp("--replay '" + path + "'");
        // An empty `says` marks the one row that must replay. It shows that kIntact itself is
        // accepted, so the rows made from it fail because of their one change.
        if (r.says.empty()) {
            EXPECT_EQ(o.status, 0) << o.err;
            continue;
        }
        EXPECT_EQ(o.status, 64);
        EXPECT_EQ(Count(o.err, "\n"), 1) << o.err;
        // rfind from position 0 looks at the very start only, so this asks whether the line begins
        // with the program's name and the path.
        EXPECT_EQ(o.err.rfind("slimeworks: recording " + path + ": ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(r.says), std::string::npos) << o.err;
        // The recording is refused before the game logs anything.
        EXPECT_TRUE(o.out.empty());
    }
    // A folder and a missing file have no line to name, so the whole message is compared.
    AppOutcome folder = RunApp("--replay '" + s.dir.string() + "'");
    EXPECT_EQ(folder.status, 64);
    EXPECT_EQ(folder.err, "slimeworks: recording " + s.dir.string() + ": cannot be read\n");
    AppOutcome missing = RunApp("--replay '" + (s / "nowhere.rec") + "'");
    EXPECT_EQ(missing.status, 64);
    EXPECT_EQ(missing.err, "slimeworks: recording " + (s / "nowhere.rec") + ": cannot be read\n");
}

TEST(Replay, OnlyARegularFileIsReadAndAFifoDoesNotHoldTheReplay) {
    Scratch s;
    const std::string fifo = s / "run.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Should the program wait on the FIFO, a writer lets it go after a while, with no recording.
    std::atomic<bool> done{false};
    // Waits through 40 turns of 50 ms, about two seconds, before the first try, so a program that
    // refuses the FIFO at once is never helped along. It gives up after 100 turns, about five
    // seconds.
    std::thread writer([&] {
        for (int i = 0; i < 100 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (i < 40) continue;
            // Without O_NONBLOCK this open would itself wait for a reader and hold up the thread;
            // with it, the open fails when nobody is reading. Opening and closing at once gives a
            // waiting reader an end of file.
            int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    });
    // /dev/zero never ends, so a program that tried to read it whole would not come back.
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        AppOutcome o = RunApp("--replay '" + path + "'");
        // These checks must not be ASSERTs: one that failed would leave the test before the join,
        // and destroying a thread that is not joined ends the whole program.
        EXPECT_EQ(o.status, 64);
        EXPECT_EQ(o.err, "slimeworks: recording " + path + ": not a regular file\n");
        EXPECT_TRUE(o.out.empty());
    }
    // Set before the join, so the writer stops at its next turn instead of running out its five
    // seconds.
    done = true;
    writer.join();
}

TEST(Replay, OptionsBesideAReplayMustMatchOrStopItEarlier) {
    // Ends in a space so that each row's options can follow directly.
    const std::string rec = "--replay '" + kFixtures + "scene1_window.rec' ";
    std::vector<std::string> full = Lines(ReadFile(kFixtures + "scene1_window.log"));
    struct Row {
        std::string args;
        int status;
        std::string err;  // the start of standard error
    };
    // The recording has seed 20 and scene scene1 and no ad-fill. An option that contradicts it, or
    // sets something it does not have, is refused, while repeating its own values is allowed and
    // must change nothing in the output.
    const Row rows[] = {
        {"--autoplay", 64,
         "slimeworks: --replay plays the recorded input, so it cannot be given with --autoplay\n"},
        {"--monkey 5", 64,
         "slimeworks: --replay plays the recorded input, so it cannot be given with --monkey\n"},
        {"--record x.rec", 64,
         "slimeworks: --replay plays the recorded input, so it cannot be given with --record\n"},
        {"--seed 21", 64, "slimeworks: --seed does not match the recording, which has seed 20\n"},
        {"--scene mainmenu", 64,
         "slimeworks: --scene does not match the recording, which has scene scene1\n"},
        {"--ad-fill 0.5", 64, "slimeworks: --ad-fill does not match the recording, which has no ad-fill\n"},
        {"--seed 20 --scene scene1 --headless", 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args);
        AppOutcome o = RunApp(rec + r.args);
        EXPECT_EQ(o.status, r.status);
        EXPECT_EQ(o.err, r.err);
        if (r.status == 0) EXPECT_EQ(o.out, full);
    }
    // A stop given beside it replaces the recorded one: the replay ends early, on the same lines.
    AppOutcome early = RunApp(rec + "--max-seconds 10");
    EXPECT_EQ(early.status, 0) << early.err;
    // More than five lines, so that the comparison below says something; fewer than the full log,
    // which shows that the run stopped early and keeps the iterator range inside `full`.
    ASSERT_GT(early.out.size(), 5u);
    ASSERT_LT(early.out.size(), full.size());
    EXPECT_EQ(early.out, std::vector<std::string>(full.begin(), full.begin() + long(early.out.size())));
}

TEST(Replay, ARecordingThatCannotBeWrittenIsABadOption) {
    // The folder does not exist, so the file cannot be created whatever rights the tests run with.
    AppOutcome o = RunApp("--headless --scene mainmenu --max-seconds 1 --record /nonexistent-dir/run.rec");
    EXPECT_EQ(o.status, 64);
    EXPECT_EQ(o.err, "slimeworks: --record: cannot write /nonexistent-dir/run.rec\n");
}

TEST(Replay, ARunThatDiesStillEndsItsRecordingAndReplaysToWhereItDied) {
    for (const char* sig : {"ABRT", "SEGV", "TERM"}) {
        SCOPED_TRACE(sig);
        Scratch s;
        // Step 1 left alone for a long while, stopped from outside half a second after it began recording.
        // The sanitizer builds' own handlers would turn the signal into an ordinary exit.
        std::string cmd =
            "ulimit -c 0; ASAN_OPTIONS=handle_segv=0:handle_abort=0:detect_leaks=0 "
            "TSAN_OPTIONS=\"${TSAN_OPTIONS:-}:handle_segv=0:handle_abort=0\" "
            "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
            std::string(SW_APP_PATH) +
            "' --headless --scene scene1 --max-seconds 1000000 --seed 4 --prefs '" + (s / "") +
            "' --record '" + (s / "run.rec") + "' >'" + (s / "out") +
            "' 2>/dev/null & pid=$!; for i in $(seq 100); do [ -s '" + (s / "run.rec") +
            "' ] && break; sleep 0.1; done; sleep 0.5; kill -" + sig + " $pid; wait $pid";
        // The shell starts the program in the background, waits up to 100 times 0.1 seconds for
        // the recording to hold something, then half a second more, and sends the signal. Its last
        // command is `wait $pid`, so the shell exits with the program's status, or with 128 plus
        // the signal's number if it was killed: SIGABRT is 6, giving 134. The shell itself exits
        // normally, which is why WIFEXITED holds for killed runs too.
        int raw = std::system(cmd.c_str());
        // SIGTERM ends the run the ordinary way (status 0); the others kill it.
        bool term = std::string(sig) == "TERM";
        ASSERT_TRUE(WIFEXITED(raw) && (term ? WEXITSTATUS(raw) == 0 : WEXITSTATUS(raw) > 128))
            << "the run was not stopped by the signal";
        std::vector<std::string> rec = Lines(ReadFile(s / "run.rec"));
        ASSERT_FALSE(rec.empty());
        // The end line must be the last one even after a signal that kills the run, because a
        // recording without it is refused as cut short.
        EXPECT_EQ(rec.back().rfind("end ", 0), 0u) << rec.back();
        AppOutcome replayed = RunApp("--replay '" + (s / "run.rec") + "'");
        EXPECT_EQ(replayed.status, 0) << replayed.err;
        std::vector<std::string> recorded = Lines(ReadFile(s / "out"));
        ASSERT_FALSE(recorded.empty());
        // The replay may log lines that the stopped run did not get out, so only the part both
        // have is compared. This check also keeps the iterator range below inside the replay's
        // lines.
        ASSERT_GE(replayed.out.size(), recorded.size());
        EXPECT_EQ(
            std::vector<std::string>(replayed.out.begin(), replayed.out.begin() + long(recorded.size())),
            recorded);
    }
}

TEST(Replay, AWindowResizedDuringTheRecordingIsReplayedAtItsSizes) {
    Scratch s;
    // The resize takes the place of the back event and falls between frame 12 and the end at 30,
    // so the frames stay in order. The screen starts at 1280 by 800, so a replay that ignored the
    // event would give a picture of another size.
    std::string rec = Replace(kIntact, "20 back\n", "15 size 1000 700\n");
    std::ofstream(s / "resized.rec", std::ios::binary) << rec;
    AppOutcome o =
        RunApp("--replay '" + (s / "resized.rec") + "' --screenshot '" + (s / "shot.png") + "' --at 100");
    ASSERT_EQ(o.status, 0) << o.err;
    // The picture's own width and height, from its header.
    std::string png = ReadFile(s / "shot.png");
    ASSERT_GT(png.size(), 24u);
    // PNG stores numbers with the highest byte first: 1000 is the bytes 0, 0, 3, 232, and 3 * 256
    // + 232 = 1000. Each char goes through uint8_t first, since a signed char such as 232 would
    // turn negative and fill the upper bits with ones.
    auto be32 = [&](std::size_t at) {
        return (unsigned(std::uint8_t(png[at])) << 24) | (unsigned(std::uint8_t(png[at + 1])) << 16) |
               (unsigned(std::uint8_t(png[at + 2])) << 8) | unsigned(std::uint8_t(png[at + 3]));
    };
    // The width starts at byte 16, after the 8-byte signature and the first chunk's 4-byte length
    // and 4-byte type; the height follows in bytes 20 to 23, hence the check for more than 24
    // bytes.
    EXPECT_EQ(be32(16), 1000u);
    EXPECT_EQ(be32(20), 700u);
}
