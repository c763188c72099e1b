// Every step scene played alone by the built-in player, as the real program: it must reach
// the next scene, logging its step's lines in order. A new step adds its row. The round rows
// play from launch through all eight steps and the end screen back to the loading screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AppRun.h"

namespace {

struct StepRun {
    const char* label;
    std::string args;                // after --headless --autoplay
    std::string until;               // the scene asked for at the end
    std::string linePrefix;          // the step's own log lines ...
    std::vector<std::string> lines;  // ... expected in this order (empty: any)
    int count = -1;                  // how many of them (-1: lines.size())
    std::string neverPrefix = "";    // no log line may start with this (empty: no check)
};

class StepRuns : public ::testing::TestWithParam<StepRun> {};

TEST_P(StepRuns, ReachesTheNextSceneLoggingItsLinesInOrder) {
    const StepRun& r = GetParam();
    swtest::AppOutcome o = swtest::RunApp("--headless --autoplay " + r.args + " --until " + r.until);
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_FALSE(o.out.empty());
    // "--until NAME#K" stops at the K-th request of NAME, logged by its name alone.
    EXPECT_EQ(swtest::LogText(o.out.back()), "scene " + r.until.substr(0, r.until.find('#')) + " asked for");
    std::vector<std::string> got = swtest::LinesStartingWith(o, r.linePrefix);
    if (!r.lines.empty()) EXPECT_EQ(got, r.lines);
    EXPECT_EQ(int(got.size()), r.count >= 0 ? r.count : int(r.lines.size()));
    if (!r.neverPrefix.empty())
        EXPECT_EQ(swtest::LinesStartingWith(o, r.neverPrefix), std::vector<std::string>{});
}

[[maybe_unused]] std::vector<std::string> Numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// A whole round from launch: start-up, menu, loading, the eight steps, step 8's replay to the
// end screen and the end screen's replay back to the loading screen.
const std::vector<std::string> kRound = {
    "scene splash", "scene mainmenu", "scene loading",          "scene scene1", "scene scene2",
    "scene scene3", "scene scene4",   "scene scene5",           "scene scene6", "scene scene7",
    "scene scene8", "scene Scene9",   "scene loading asked for"};

const StepRun kRuns[] = {
    {"step1", "--scene scene1 --max-seconds 200", "scene2", " Collide Item is =", {}, 23},
    // The six dials are offered together: pressed once each, in any order.
    {"step4", "--scene scene4 --max-seconds 120", "scene5", "autoplay: tap Gol", {}, 6},
    {"step5", "--scene scene5 --max-seconds 120", "scene6", "autoplay: tap Gol", {}, 6},
    {"step6",
     "--scene scene6 --max-seconds 200",
     "scene7",
     "autoplay: tap ",
     {"autoplay: tap MachineBtn1", "autoplay: tap OnBtn", "autoplay: tap MachineBtn2",
      "autoplay: tap MachineBtn1", "autoplay: tap OnBtn", "autoplay: tap MachineBtn2",
      "autoplay: tap MachineBtn1", "autoplay: tap OnBtn", "autoplay: tap MachineBtn2",
      "autoplay: tap MachineBtn1", "autoplay: tap OnBtn", "autoplay: tap MachineBtn2",
      "autoplay: tap MachineBtn1", "autoplay: tap OnBtn", "autoplay: tap MachineBtn2",
      "autoplay: tap MachineBtn1", "autoplay: tap OnBtn", "autoplay: tap MachineBtn2",
      "autoplay: tap NextBtn"}},
    {"step7", "--scene scene7 --max-seconds 200", "scene8", " Collide with ",
     [] {
         auto lines = Numbered(" Collide with Packing Box the  Bottle is =Bottle", 1, 6);
         lines.push_back(" Collide with Bus the  Box is =PackBox");
         return lines;
     }()},
    {"step7_orders", "--scene scene7 --max-seconds 200", "scene8", "SortOrder =", {}, 6},
    // Held right (never left) in one go to the end of the road, then replay.
    {"step8", "--scene scene8 --max-seconds 120", "Scene9", "autoplay: hold ", {"autoplay: hold Right"}},
    {"step2", "--scene scene2 --max-seconds 300", "scene3",
     " Collide Bottle is =", Numbered(" Collide Bottle is =Bottle", 1, 4)},
    {"step2_layers", "--scene scene2 --max-seconds 300", "scene3",
     " Bowl Layer Scale Up Function for Layer = ",
     Numbered(" Bowl Layer Scale Up Function for Layer = ", 1, 4)},
    {"launch_to_step3", "--max-seconds 600", "scene3",
     " Collide Bottle is =", Numbered(" Collide Bottle is =Bottle", 1, 4)},
    // Step 3: the player buys colour 2 with a video (at once on the small device), then pours it twice.
    {"step3",
     "--scene scene3 --max-seconds 200",
     "scene4",
     "Bottle Drag ",
     {"Bottle Drag 1", "Bottle Drag 2"}},
    {"step3_pours", "--scene scene3 --max-seconds 200", "scene4", " Collide with Machine Bottle is =",
     std::vector<std::string>(2, " Collide with Machine Bottle is =Bottle2")},
    {"step3_1024mb",
     "--scene scene3 --memory-mb 1024 --max-seconds 200",
     "scene4",
     "Bottle Drag ",
     {"Bottle Drag 1", "Bottle Drag 2"}},
    {"step3_1024mb_pours", "--scene scene3 --memory-mb 1024 --max-seconds 200", "scene4",
     " Collide with Machine Bottle is =",
     std::vector<std::string>(2, " Collide with Machine Bottle is =Bottle2")},
    {"round", "--max-seconds 1500", "loading#2", "scene ", kRound},
    // The small device: every reward at once, no ad ever loaded or shown.
    {"round_1024mb", "--memory-mb 1024 --max-seconds 1500", "loading#2", "scene ", kRound, -1,
     "ad on screen: "},
    // Networks that never fill, or fail every load and show: the breaks come and go empty.
    {"round_no_fill", "--ad-fill 0 --max-seconds 1500", "loading#2", "scene ", kRound, -1, "ad on screen: "},
    {"round_ad_failure", "--ad-failure 1 --max-seconds 1500", "loading#2", "scene ", kRound, -1,
     "ad on screen: "},
};

INSTANTIATE_TEST_SUITE_P(Steps, StepRuns, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<StepRun>& i) {
                             return std::string(i.param.label);
                         });

}  // namespace
