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

const char* kScene = R"({"objects": [{"name": "AdCalls", "components": [{"type": "AdCalls"}]},
    {"name": "ZentaAds", "components": [{"type": "ZentaAds", "ZentaIdAndroid": "5012345", "ZentaIdIOS": "9",
                                         "TestAds": true}]}]})";

struct ZentaWorld {
    AdsTestClients clients;
    Harness h;
    int grants = 0;
    explicit ZentaWorld(int memoryMb = 4096) : h(Options(memoryMb)) {
        EXPECT_TRUE(h.LoadText(kScene));
        AdCalls::OnRewardCompleted.Subscribe([this](const std::string&) { ++grants; });
    }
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
    EXPECT_EQ(w.clients.video->LoadsOf("Rewarded_Android"), 1);
    EXPECT_EQ(w.clients.video->LoadsOf("Interstitial_Android"), 1);
    for (auto& c : w.clients.video->loads)
        EXPECT_EQ(c.listener, static_cast<sw::ads::VideoAdsLoadListener*>(&w.z()));
    EXPECT_FALSE(w.z().zentarewardedloaded || w.z().zentainterstitialLoaded);
}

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

TEST(ZentaAdsShows, OnlyACompletedRewardedVideoGrantsAndReloads) {
    struct Case {
        const char* placement;
        ShowCompletionState state;
        int grants, rewardedReloads;
    };
    const Case cases[] = {
        {"Rewarded_Android", ShowCompletionState::Completed, 1, 1},
        {"Rewarded_Android", ShowCompletionState::Skipped, 0, 0},
        {"Rewarded_Android", ShowCompletionState::Undetermined, 0, 0},
        {"Interstitial_Android", ShowCompletionState::Completed, 0, 0},
        {"Other", ShowCompletionState::Completed, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " " + sw::ads::ToString(c.state));
        ZentaWorld w;
        w.z().OnLoadComplete("Rewarded_Android");
        w.z().ShowRewardedZenta();
        ASSERT_EQ(w.clients.video->ShowsOf("Rewarded_Android"), 1);
        EXPECT_EQ(w.clients.video->shows[0].listener, static_cast<sw::ads::VideoAdsShowListener*>(&w.z()));
        w.z().OnShowStarted(c.placement);
        w.z().OnShowClicked(c.placement);
        w.z().OnShowComplete(c.placement, c.state);
        EXPECT_EQ(w.grants, c.grants);
        EXPECT_EQ(w.clients.video->LoadsOf("Rewarded_Android"), 1 + c.rewardedReloads);
        EXPECT_TRUE(w.z().zentarewardedloaded) << "only load callbacks change the flag";
    }
}

TEST(ZentaAdsShows, AFailedShowRequestsANewLoadOfThatPlacement) {
    for (const char* p : {"Interstitial_Android", "Rewarded_Android", "Unknown"}) {
        SCOPED_TRACE(p);
        ZentaWorld w;
        w.z().OnLoadComplete(p);
        bool inter = w.z().zentainterstitialLoaded, rewarded = w.z().zentarewardedloaded;
        std::size_t loads = w.clients.video->loads.size();
        w.z().OnShowFailed(p, sw::ads::VideoAdsShowError::NotReady, "not ready");
        bool known = std::string(p) != "Unknown";
        EXPECT_EQ(w.clients.video->loads.size(), loads + (known ? 1 : 0));
        if (known) EXPECT_EQ(w.clients.video->loads.back().placement, p);
        EXPECT_EQ(w.z().zentainterstitialLoaded, inter);
        EXPECT_EQ(w.z().zentarewardedloaded, rewarded);
    }
}

TEST(ZentaAdsShows, ACompletedVideoWithoutAFacadeStillReloads) {
    ZentaWorld w;
    sw::Destroy(&AdCalls::instance->object());
    w.z().OnShowComplete("Rewarded_Android", ShowCompletionState::Completed);
    EXPECT_EQ(w.grants, 0);
    EXPECT_EQ(w.clients.video->LoadsOf("Rewarded_Android"), 2);
}

}  // namespace
