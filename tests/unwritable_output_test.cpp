// An output named on the command line that cannot be written (no such folder, a full disk)
// ends the run as a bad option does: one line naming the file, exit 64, whether the failure
// shows when the file is opened, at a later write or only when it is closed.
#include <gtest/gtest.h>

#include <string>

#include "support/AppRun.h"

TEST(UnwritableOutput, EndsTheRunWithOneLineNamingTheFileAndExit64) {
    struct Row {
        const char* args;
        const char* err;
    };
    const Row rows[] = {
        // /dev/full opens, and every write to it fails.
        {"--record /dev/full", "slimeworks: --record: cannot write /dev/full\n"},
        {"--frame-log /dev/full", "slimeworks: --frame-log: cannot write /dev/full\n"},
        {"--record /nonexistent-dir/run.rec",
         "slimeworks: --record: cannot write /nonexistent-dir/run.rec\n"},
        {"--frame-log /nonexistent-dir/frames.log",
         "slimeworks: --frame-log: cannot write /nonexistent-dir/frames.log\n"},
        // Three frames: the frame log's lines are still buffered when the run ends.
        {"--frame-log /dev/full --max-seconds 0.05", "slimeworks: --frame-log: cannot write /dev/full\n"},
        {"--record /dev/full --max-seconds 0.05", "slimeworks: --record: cannot write /dev/full\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args);
        swtest::AppOutcome o =
            swtest::RunApp(std::string("--headless --scene mainmenu --max-seconds 20 ") + r.args);
        EXPECT_EQ(o.status, 64);
        EXPECT_EQ(o.err, r.err);
    }
    // A frame log that can be written still ends the run normally.
    swtest::AppOutcome fine =
        swtest::RunApp("--headless --scene mainmenu --max-seconds 0.5 --frame-log /dev/null");
    EXPECT_EQ(fine.status, 0) << fine.err;
}
