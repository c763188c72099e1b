// The built-in player, run as the real program: it plays from launch and stops with a reason
// when a scene leaves it nothing to do.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/AppRun.h"

namespace {

using Outcome = swtest::AppOutcome;
using swtest::RunApp;

std::string Text(const std::string& line) {
    return swtest::LogText(line);
}

TEST(Autoplay, PlaysFromLaunchThroughStepOneAndStopsWhenStepTwoIsAskedFor) {
    Outcome o = RunApp("--headless --autoplay --until scene2 --max-seconds 300");
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::string> scenes;
    std::set<std::string> taken;
    int collides = 0;
    const std::string prefix = " Collide Item is =";
    for (auto& l : o.out) {
        std::string t = Text(l);
        if (t.rfind("scene ", 0) == 0) scenes.push_back(t);
        if (t.rfind(prefix, 0) == 0) {
            ++collides;
            taken.insert(t.substr(prefix.size()));
        }
    }
    EXPECT_EQ(collides, 23);
    EXPECT_EQ(taken.size(), 23u);  // each ingredient once
    std::vector<std::string> want = {"scene mainmenu", "scene loading", "scene scene1",
                                     "scene scene2 asked for"};
    ASSERT_GE(scenes.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(scenes.end() - long(want.size()), scenes.end()), want);
    ASSERT_FALSE(o.out.empty());
    EXPECT_EQ(Text(o.out.back()), "scene scene2 asked for");
}

TEST(Autoplay, StepOneAloneEndsOnItsNextButton) {
    Outcome o = RunApp("--headless --autoplay --scene scene1 --until scene2 --max-seconds 120");
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_FALSE(o.out.empty());
    EXPECT_EQ(Text(o.out.back()), "scene scene2 asked for");
    // The popup is closed before anything is picked up.
    std::size_t ok = 0, firstPick = 0;
    for (std::size_t i = 0; i < o.out.size(); ++i) {
        std::string t = Text(o.out[i]);
        if (!ok && t == "autoplay: tap OkBtn") ok = i;
        if (!firstPick && t.rfind("autoplay: pick up ", 0) == 0) firstPick = i;
    }
    EXPECT_GT(ok, 0u);
    EXPECT_GT(firstPick, ok);
}

TEST(Autoplay, AStuckSceneEndsWithStatusFourAndSaysWhatItWaitedFor) {
    Outcome o = RunApp("--headless --autoplay --assets '" + std::string(SW_TEST_FIXTURES) +
                       "/autoplay' --scene stuck --max-seconds 120");
    EXPECT_EQ(o.status, 4);
    EXPECT_NE(o.err.find("scene stuck: nothing to do for 20"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("GoBtn (not interactable)"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("drop zones: none"), std::string::npos) << o.err;
    ASSERT_FALSE(o.out.empty());
    // It gave up after 20 s of game time, long before the time limit.
    EXPECT_LT(std::stof(o.out.back().substr(0, o.out.back().find(' '))), 25.0f);
}

TEST(Autoplay, TapsWhatAnArrowShowsFirstAndLeavesLinksAndCoveredButtonsAlone) {
    Outcome o = RunApp("--headless --autoplay --assets '" + std::string(SW_TEST_FIXTURES) +
                       "/autoplay' --scene choices --max-seconds 200");
    std::vector<std::string> taps;
    for (auto& l : o.out)
        if (Text(l).rfind("autoplay: tap ", 0) == 0) taps.push_back(Text(l).substr(14));
    ASSERT_FALSE(taps.empty());
    EXPECT_EQ(taps.front(), "Gol2");
    int gol1 = 0;
    for (auto& t : taps) {
        EXPECT_NE(t, "RateBtn");
        EXPECT_NE(t, "Hidden");  // under the lid
        gol1 += t == "Gol1";
    }
    EXPECT_GT(gol1, 0);
    // Buttons that never lead anywhere are given up on, so the run ends.
    EXPECT_EQ(o.status, 4);
    EXPECT_NE(o.err.find("RateBtn (left alone)"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("Hidden (covered)"), std::string::npos) << o.err;
}

}  // namespace
