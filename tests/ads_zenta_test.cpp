// The second network's adapter: its flags and log texts, shows, reloads and grants.
#include <gtest/gtest.h>

#include "ads/AdCalls.h"
#include "ads/ZentaAds.h"
#include "support/AdsFakeClients.h"
#include "support/Harness.h"

using sw::ads::ShowCompletionState;
using swtest::AdsTestClients;
using swtest::Harness;

namespace {

// The two game ids differ, so a test can tell that the Android one was handed to the network.
const char* kScene = R"({"objects": [{"name": "AdCalls", "components": [{"type": "AdCalls"}]},
    {"name": "ZentaAds", "components": [{"type": "ZentaAds", "ZentaIdAndroid": "5012345", "ZentaIdIOS": "9",
                                         "TestAds": true}]}]})";

// A scene with both ad components on top of fake clients that answer nothing by themselves: the
// tests play the network by calling the ZentaAds callbacks directly. The clients are declared
// before the harness, so they are in place when the scene loads and outlive it.
struct ZentaWorld {
    AdsTestClients clients;
    Harness h;
    int grants = 0;
    explicit ZentaWorld(int memoryMb = 4096) : h(Options(memoryMb)) {
        // An ASSERT cannot be used in a constructor, so a scene that does not load is only
        // reported here.
        EXPECT_TRUE(h.LoadText(kScene));
        // The handler keeps this object's address, so a ZentaWorld must stay where it was made and
        // not be copied or moved.
        AdCalls::OnRewardCompleted.Subscribe([this](const std::string&) { ++grants; });
    }
    // Static because it runs while the harness member is still being built.
    static swtest::HarnessOptions Options(int mb) {
        swtest::HarnessOptions o;
        o.memoryMb = mb;
        return o;
    }
    ZentaAds& z() { return *ZentaAds::instance; }
};

TEST(ZentaAdsCreation, InitialisesWithItsGameIdAndLoadsBothPlacementsOnce) {
    ZentaWorld w;
    ASSERT_NE(w.clients.video, nullptr);
    EXPECT_EQ(w.clients.video->initializeCalls, 1);
    EXPECT_EQ(w.clients.video->gameId, "5012345");
    EXPECT_TRUE(w.clients.video->testMode);
    EXPECT_EQ(w.z().interstitialPlacement(), "Interstitial_Android");
    EXPECT_EQ(w.z().rewardedPlacement(), "Rewarded_Android");
    // One load each comes from creation alone. The fake never answers them, which is why both
    // loaded flags are still false at the end.
    EXPECT_EQ(w.clients.video->LoadsOf("Rewarded_Android"), 1);
    EXPECT_EQ(w.clients.video->LoadsOf("Interstitial_Android"), 1);
    for (auto& c : w.clients.video->loads)
        EXPECT_EQ(c.listener, static_cast<sw::ads::VideoAdsLoadListener*>(&w.z()));
    EXPECT_FALSE(w.z().zentarewardedloaded || w.z().zentainterstitialLoaded);
}

// With 1535 MB the component exists but creates no client, so clients.video stays null and nothing
// is logged.
TEST(ZentaAdsCreation, BelowTheGateTheNetworkNeverStarts) {
    ZentaWorld w(1535);
    EXPECT_EQ(w.clients.video, nullptr);
    EXPECT_EQ(w.z().interstitialPlacement(), "");
    w.z().OnLoadComplete("");  // nothing can match an unset name
    EXPECT_FALSE(w.z().zentarewardedloaded || w.z().zentainterstitialLoaded);
    EXPECT_TRUE(w.h.log().empty());
}

TEST(ZentaAdsLoads, CallbacksSetTheirOwnFlagAndLogItsText) {
    enum class Cb { Complete, Failed };
    struct Case {
        Cb cb;
        const char* placement;
        bool startRewarded, startInter;
        bool rewarded, inter;
        const char* line;  // "" for none
    };
    // A callback changes only the flag of the placement it names. The match is exact:
    // rewarded_android in lower case and a placement the adapter does not use change nothing and
    // log nothing.
    const Case cases[] = {
        {Cb::Complete, "Rewarded_Android", false, false, true, false, "Rewarded Zenta Loaded True"},
        {Cb::Complete, "Interstitial_Android", false, false, false, true, "Inters Zenta Loaded True"},
        {Cb::Failed, "Interstitial_Android", true, true, true, false, "Inters Zenta Loaded False"},
        {Cb::Failed, "Rewarded_Android", true, true, false, true, "Rewarded Zenta failed to Load False"},
        {Cb::Complete, "rewarded_android", false, false, false, false, ""},
        {Cb::Failed, "Banner_Android", true, true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + (c.cb == Cb::Complete ? " complete" : " failed"));
        ZentaWorld w;
        // Failures start with both flags set and completions with both clear, so a flag that
        // should change is seen to change and the other is seen to stay.
        w.z().zentarewardedloaded = c.startRewarded;
        w.z().zentainterstitialLoaded = c.startInter;
        std::size_t loads = w.clients.video->loads.size();
        if (c.cb == Cb::Complete)
            w.z().OnLoadComplete(c.placement);
        else
            w.z().OnLoadFailed(c.placement, sw::ads::VideoAdsLoadError::NoFill, "no fill");
        EXPECT_EQ(w.z().zentarewardedloaded, c.rewarded);
        EXPECT_EQ(w.z().zentainterstitialLoaded, c.inter);
        if (*c.line)
            EXPECT_EQ(w.h.log(), std::vector<std::string>{c.line});
        else
            EXPECT_TRUE(w.h.log().empty());
        EXPECT_EQ(w.clients.video->loads.size(), loads) << "a load result never asks for another load";
    }
}

// Walks one show through its callbacks in the network's order: started, clicked, complete. Only a
// completed rewarded video grants, but both known placements are loaded again however the show
// ended.
TEST(ZentaAdsShows, AShowSpendsItsPlacementAndEveryEndLoadsItAgain) {
    struct Case {
        const char* placement;
        ShowCompletionState state;
        int grants, reloads;
    };
    const Case cases[] = {
        {"Rewarded_Android", ShowCompletionState::Completed, 1, 1},
        {"Rewarded_Android", ShowCompletionState::Skipped, 0, 1},
        {"Rewarded_Android", ShowCompletionState::Undetermined, 0, 1},
        {"Interstitial_Android", ShowCompletionState::Completed, 0, 1},
        {"Interstitial_Android", ShowCompletionState::Skipped, 0, 1},
        {"Other", ShowCompletionState::Completed, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " " + sw::ads::ToString(c.state));
        ZentaWorld w;
        w.z().OnLoadComplete("Rewarded_Android");
        w.z().OnLoadComplete("Interstitial_Android");
        // The Other case also shows the rewarded video, but its callbacks then name a placement
        // the adapter does not know, which must bring neither a grant nor a load.
        const bool rewarded = std::string(c.placement) != "Interstitial_Android";
        if (rewarded)
            w.z().ShowRewardedZenta();
        else
            w.z().ShowZentaAd();
        const std::string shown = rewarded ? "Rewarded_Android" : "Interstitial_Android";
        ASSERT_EQ(w.clients.video->ShowsOf(shown), 1);
        EXPECT_EQ(w.clients.video->shows[0].listener, static_cast<sw::ads::VideoAdsShowListener*>(&w.z()));
        EXPECT_FALSE(rewarded ? w.z().zentarewardedloaded : w.z().zentainterstitialLoaded)
            << "a placement whose show was asked for no longer reads as loaded";
        EXPECT_TRUE(rewarded ? w.z().zentainterstitialLoaded : w.z().zentarewardedloaded)
            << "the other placement keeps its flag";
        w.z().OnShowStarted(c.placement);
        w.z().OnShowClicked(c.placement);
        // Read after the started and clicked calls, so the difference below is what OnShowComplete
        // alone asked for.
        const int loadsBefore = w.clients.video->LoadsOf(c.placement);
        w.z().OnShowComplete(c.placement, c.state);
        EXPECT_EQ(w.grants, c.grants);
        EXPECT_EQ(w.clients.video->LoadsOf(c.placement), loadsBefore + c.reloads);
    }
}

// A load that failed is asked for again after 5 s, then 10, 20 ... never more than 2 minutes
// apart; a completed load starts the pause over. Only one load of a placement is ever out.
TEST(ZentaAdsLoads, AFailedLoadIsTriedAgainWithAGrowingPauseUntilOneFills) {
    ZentaWorld w;
    auto& video = *w.clients.video;
    const std::string p = "Interstitial_Android";
    auto fail = [&] { w.z().OnLoadFailed(p, sw::ads::VideoAdsLoadError::NoFill, "no fill"); };
    // Call it right after fail(), as the pause runs from the failure. It checks a window of 0.1 s
    // on either side: for a pause of 5 s there is no new load at 4.9 s and exactly one at 5.1 s.
    auto waitsFor = [&](float pause) {
        const int loads = video.LoadsOf(p);
        w.h.Run(pause - 0.1f);
        EXPECT_EQ(video.LoadsOf(p), loads) << "no retry before the pause of " << pause << " s is over";
        w.h.Run(0.2f);
        EXPECT_EQ(video.LoadsOf(p), loads + 1) << "one retry after " << pause << " s";
    };
    // The pause doubles from 5 s to 80 s; the next would be 160 s but is held at 120 s, and the
    // second 120 shows that it stays there.
    for (float pause : {5.0f, 10.0f, 20.0f, 40.0f, 80.0f, 120.0f, 120.0f}) {
        SCOPED_TRACE(testing::Message() << "pause " << pause);
        fail();
        waitsFor(pause);
        // A show failing while that retry is out asks for nothing more.
        const int out = video.LoadsOf(p);
        w.z().OnShowFailed(p, sw::ads::VideoAdsShowError::NotReady, "not ready");
        w.h.Run(1);
        EXPECT_EQ(video.LoadsOf(p), out);
    }
    w.z().OnLoadComplete(p);
    EXPECT_TRUE(w.z().zentainterstitialLoaded);
    const int loads = video.LoadsOf(p);
    // Longer than the longest pause of 120 s, so a retry left over from the earlier failures would
    // show up here.
    w.h.Run(130);
    EXPECT_EQ(video.LoadsOf(p), loads) << "a filled placement is not loaded again on its own";
    fail();
    // The completed load has reset the pause, so this failure waits 5 s again and not 120 s.
    waitsFor(5.0f);
    EXPECT_EQ(video.LoadsOf("Rewarded_Android"), 1) << "the other placement is left alone";
    // Seven failures in the loop and one after the completed load; the failed shows add no line of
    // their own.
    EXPECT_EQ(w.h.CountLogged("Inters Zenta Loaded False"), 8);
}

TEST(ZentaAdsShows, AFailedShowRequestsANewLoadOfThatPlacement) {
    for (const char* p : {"Interstitial_Android", "Rewarded_Android", "Unknown"}) {
        SCOPED_TRACE(p);
        ZentaWorld w;
        // Sets the flag of a known placement first, so the checks at the end can tell that a
        // failed show leaves it as it was.
        w.z().OnLoadComplete(p);
        bool inter = w.z().zentainterstitialLoaded, rewarded = w.z().zentarewardedloaded;
        std::size_t loads = w.clients.video->loads.size();
        w.z().OnShowFailed(p, sw::ads::VideoAdsShowError::NotReady, "not ready");
        bool known = std::string(p) != "Unknown";
        // A known placement gets exactly one new load at once, without the pause that follows a
        // failed load; an unknown name gets none.
        EXPECT_EQ(w.clients.video->loads.size(), loads + (known ? 1 : 0));
        if (known) EXPECT_EQ(w.clients.video->loads.back().placement, p);
        EXPECT_EQ(w.z().zentainterstitialLoaded, inter);
        EXPECT_EQ(w.z().zentarewardedloaded, rewarded);
    }
}

TEST(ZentaAdsShows, ACompletedVideoWithoutAFacadeStillReloads) {
    ZentaWorld w;
    // Takes away the AdCalls object, so the completed video has nobody to pass its reward to and
    // must still get through its reload.
    sw::Destroy(&AdCalls::instance->object());
    w.z().OnLoadComplete("Rewarded_Android");
    w.z().OnShowComplete("Rewarded_Android", ShowCompletionState::Completed);
    EXPECT_EQ(w.grants, 0);
    // One load from creation and one after the show.
    EXPECT_EQ(w.clients.video->LoadsOf("Rewarded_Android"), 2);
}

}  // namespace
