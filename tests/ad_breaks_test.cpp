// Where the game breaks for an interstitial: at the start of the loading screen and of steps 4
// and 7 only, never within a minute of game time of the last break, never on launch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/adsManager.h"
#include "support/AdsFakeClients.h"
#include "support/AppRun.h"
#include "support/Harness.h"

namespace {

using swtest::LogText;

// The ad singletons on a small device (no network), then placements loaded at will.
swtest::HarnessOptions SmallDevice() {
    swtest::HarnessOptions o;
    o.memoryMb = 1024;
    return o;
}

struct BreakWorld {
    swtest::Harness h{SmallDevice()};
    BreakWorld() {
        EXPECT_TRUE(h.LoadText(swtest::AdsScene(), "splash"));
        h.Frames(1);
        h.engine().ClearLog();
    }
    // A scene that opens with the game's own placement.
    void Open(const std::string& scene) {
        ASSERT_TRUE(h.LoadText(R"({"include": ["parts/adplacement.json"], "objects": []})", scene));
    }
    bool Running() const { return adsManager::instance->canvasObject->activeSelf(); }
};

struct GapCase {
    float afterEnd;  // game time from the end of the last break to the next scene start
    bool breaks;
};

class AdBreakGap : public ::testing::TestWithParam<GapCase> {};

// However quickly the player gets from one placement to the next, the second one only
// breaks when a minute has passed since the first ended.
TEST_P(AdBreakGap, APlacementBreaksOnlyAMinuteAfterTheLastBreakEnded) {
    const GapCase c = GetParam();
    BreakWorld w;
    w.Open("loading");
    ASSERT_TRUE(w.Running());
    w.h.Run(3.05f);
    ASSERT_FALSE(w.Running());
    w.h.Run(c.afterEnd);
    w.Open("scene4");
    EXPECT_EQ(w.Running(), c.breaks);
    EXPECT_EQ(w.h.CountLogged("ad break in scene4"), c.breaks ? 1 : 0);
    if (!c.breaks) {
        ASSERT_FALSE(w.h.log().empty());
        EXPECT_EQ(w.h.log().back().rfind("ad break in scene4 skipped: the last one ended ", 0), 0u)
            << w.h.log().back();
    }
    w.h.Run(3.1f);
    EXPECT_EQ(w.h.CountLogged("ADMOB-ZENTA"), c.breaks ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Gaps, AdBreakGap,
                         ::testing::Values(GapCase{0.1f, false}, GapCase{30, false}, GapCase{59.5f, false},
                                           GapCase{60.5f, true}, GapCase{200, true}),
                         [](const ::testing::TestParamInfo<GapCase>& i) {
                             return "after_" + std::to_string(int(i.param.afterEnd * 10)) + "_tenths";
                         });

TEST(AdBreaks, APlacementDuringARunningBreakAddsNothing) {
    BreakWorld w;
    w.Open("loading");
    w.h.Run(1);
    w.Open("scene4");
    EXPECT_TRUE(w.h.Logged("ad break in scene4 skipped: one is running"));
    w.h.Run(2.1f);
    EXPECT_FALSE(w.Running()) << "the first break ends on its own time";
    EXPECT_EQ(w.h.CountLogged("ADMOB-ZENTA"), 1);
}

// An interstitial stops the game's clock while it covers the screen: however long it stays
// up, the minute counts from when the player is back in the game.
TEST(AdBreaks, TimeUnderAnAdDoesNotCountTowardsTheMinute) {
    BreakWorld w;
    w.Open("loading");
    w.h.Run(3.05f);
    w.h.engine().setTimeScale(0);
    w.h.Frames(60 * 120);
    w.h.engine().setTimeScale(1);
    w.h.Run(30);
    w.Open("scene7");
    EXPECT_FALSE(w.Running());
}

TEST(AdBreaks, APlacementWithoutTheGuardBreaksEveryTime) {
    const char* kUnguarded =
        R"({"objects": [{"name": "AdPlacement", "components": [{"type": "CallAd", "minSecondsApart": 0}]}]})";
    BreakWorld w;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(w.h.LoadText(kUnguarded, "loading"));
        EXPECT_TRUE(w.Running());
        w.h.Run(3.05f);
    }
    EXPECT_EQ(w.h.CountLogged("ad break in loading"), 3);
}

// Two whole rounds from launch with the simulated networks: every interstitial on screen is
// the show at the end of a break that a scene start opened, in the loading screen or at the
// start of step 4 or 7, and the interstitials are at least a minute of game time apart.
TEST(AdBreaks, EveryInterstitialOfTwoRoundsComesFromABreakAtASceneStart) {
    swtest::AppOutcome o = swtest::RunApp("--headless --autoplay --until loading#3 --max-seconds 3000");
    ASSERT_EQ(o.status, 0) << o.err;
    auto at = [&](std::size_t i) { return std::stof(o.out[i]); };
    std::vector<std::string> breakScenes;
    std::vector<float> breakStarts, shows;
    std::vector<std::string> interstitials, rewarded;
    std::string scene;
    for (std::size_t i = 0; i < o.out.size(); ++i) {
        const std::string t = LogText(o.out[i]);
        const std::string next = i + 1 < o.out.size() ? LogText(o.out[i + 1]) : "";
        if (t.rfind("scene ", 0) == 0) scene = t.substr(6);
        if (t.rfind("ad break in ", 0) == 0) {
            // Logged while the scene is created, just before the engine says it is loaded.
            breakScenes.push_back(t.substr(12));
            breakStarts.push_back(at(i));
            EXPECT_EQ(next, "scene " + breakScenes.back()) << o.out[i];
            EXPECT_EQ(at(i + 1), at(i));
        }
        if (t == "ADMOB-ZENTA") {
            // The show asked for when a break's 3 s end.
            ASSERT_FALSE(breakStarts.empty()) << o.out[i];
            EXPECT_NEAR(at(i) - breakStarts.back(), 3.0f, 0.05f) << o.out[i];
            if (next.rfind("ad on screen: ", 0) == 0) {
                EXPECT_EQ(at(i + 1), at(i));
                shows.push_back(at(i));
                interstitials.push_back(next);
            }
        } else if (next.rfind("ad on screen: ", 0) == 0) {
            // Anything else on screen is the colour screen's rewarded video.
            EXPECT_EQ(scene, "scene3") << o.out[i + 1];
            rewarded.push_back(next);
        }
    }
    const std::vector<std::string> perRound = {"loading", "scene4", "scene7"};
    std::vector<std::string> twoRounds = perRound;
    twoRounds.insert(twoRounds.end(), perRound.begin(), perRound.end());
    EXPECT_EQ(breakScenes, twoRounds);
    ASSERT_EQ(shows.size(), 6u) << "every break filled";
    ASSERT_EQ(rewarded.size(), 1u) << "colour 2 is bought once and stays unlocked";
    for (const std::string& s : interstitials)
        EXPECT_NE(s, rewarded.front()) << "a rewarded video, not an interstitial";
    for (std::size_t i = 1; i < shows.size(); ++i)
        EXPECT_GE(shows[i] - shows[i - 1], 60.0f) << "interstitials " << i - 1 << " and " << i;
    // Not on launch: nothing is asked for or shown before the first break, the loading screen's.
    for (std::size_t i = 0; i < o.out.size() && at(i) < breakStarts.front(); ++i) {
        EXPECT_NE(LogText(o.out[i]), "ADMOB-ZENTA") << o.out[i];
        EXPECT_NE(LogText(o.out[i]).rfind("ad on screen: ", 0), 0u) << o.out[i];
    }
}

}  // namespace
