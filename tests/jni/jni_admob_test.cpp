// The first network's bridge against a fake Java network that misbehaves like real ones.
// Each test stands for one promise of platform/adnetworks/BRIDGES.md.
#include <atomic>
#include <thread>

#include "JniFixture.h"
#include "platform/adnetworks/AdScreenCover.h"
#include "platform/components/Collider.h"

namespace jnitest {
namespace {

using sw::ads::AdEventArgs;
using sw::ads::AdRequest;
using sw::ads::Reward;

class JniAdmob : public JniFixture {
protected:
    std::shared_ptr<sw::ads::RewardedAd> Rewarded() {
        auto r = admob->CreateRewarded("unit-r");
        r->OnUserEarnedReward.Subscribe([this](const void*, const Reward& w) { Heard("earned " + w.type); });
        r->OnAdClosed.Subscribe([this](const void*, const AdEventArgs&) { Heard("closed"); });
        return r;
    }
    std::shared_ptr<sw::ads::InterstitialAd> Interstitial() {
        auto i = admob->CreateInterstitial("unit-i");
        i->OnAdClosed.Subscribe([this](const void*, const AdEventArgs&) { Heard("closed"); });
        return i;
    }
    // Loads ad 1 (the first ad made) and shows it once loaded.
    template <class Ad>
    void LoadAndShow(Ad& ad) {
        ad->LoadAd(AdRequest{});
        AdmobPlay(a(), "load", 1, "loaded");
        h.Frames(2);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
    }
};

TEST_F(JniAdmob, InitializationFromAnotherThreadTwiceCompletesOnceOnTheMainThread) {
    MakeAdmob();
    int done = 0;
    admob->Initialize([&](const sw::ads::InitializationStatus& s) {
        Heard("init");
        done += s.ready;
    });
    AdmobPlay(a(), "init", 0, "init init", 3);  // three threads, twice each
    EXPECT_EQ(done, 0) << "nothing before a frame";
    h.Frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(offMain, 0);
}

// A rewarded video: whatever the network reports for one show, the game hears one reward
// (only for a video watched to the end) before one close.
struct RewardCase {
    const char* script;
    int threads;
    const char* heard;
};

TEST_F(JniAdmob, ARewardedShowIsHeardAsAtMostOneRewardBeforeOneClose) {
    const RewardCase cases[] = {
        {"showed earned dismissed", 0, "earned coins,closed"},
        {"showed earned earned dismissed", 0, "earned coins,closed"},
        {"showed earned dismissed earned", 0, "earned coins,closed"},  // again at close
        {"showed dismissed earned", 0, "earned coins,closed"},         // only after the close
        {"showed dismissed", 0, "closed"},                             // closed early
        {"showed dismissed dismissed", 0, "closed"},
        {"earned dismissed", 0, "earned coins,closed"},         // no word that it showed
        {"showed earned dismissed", 4, "earned coins,closed"},  // four threads at once
        {"showFailed", 0, ""},                                  // never appeared
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.script);
        heard.clear();
        MakeAdmob();
        auto r = Rewarded();
        LoadAndShow(r);
        EXPECT_FALSE(r->IsLoaded()) << "spent from the show on";
        AdmobPlay(a(), "show", 1, c.script, c.threads);
        h.Run(2);  // past the wait for a late reward
        std::string got;
        for (auto& x : heard) got += (got.empty() ? "" : ",") + x;
        EXPECT_EQ(got, c.heard);
        EXPECT_EQ(offMain, 0);
        EXPECT_FALSE(sw::ads::AdScreenCover::active()) << "the game runs again";
        admob.reset();
    }
}

TEST_F(JniAdmob, ANewShowWhileTheLastCloseWaitsForItsRewardClosesTheLastOneFirst) {
    MakeAdmob();
    auto r = Rewarded();
    LoadAndShow(r);
    AdmobPlay(a(), "show", 1, "showed dismissed");  // no reward yet: its close waits a moment
    h.Frames(1);
    EXPECT_TRUE(heard.empty());
    LoadAndShow(r);
    EXPECT_EQ(heard, std::vector<std::string>{"closed"});
    AdmobPlay(a(), "show", 1, "showed earned dismissed");
    h.Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"closed", "earned coins", "closed"}));
}

// On a device the network's own screen covers the game: no press may reach its buttons and its
// clock stands still, as under the simulated ads.
TEST_F(JniAdmob, WhileTheNetworksAdIsUpTheGameIsPausedAndTakesNoPress) {
    MakeAdmob();
    auto i = Interstitial();
    LoadAndShow(i);
    AdmobPlay(a(), "show", 1, "showed");
    h.Frames(1);
    EXPECT_EQ(h.engine().timeScale(), 0);
    EXPECT_TRUE(h.Logged("ad on screen: AdMob unit-i"));
    sw::Collider* top = h.engine().PickCollider({640, 400});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->object().name(), "AdNetworkShield");
    AdmobPlay(a(), "show", 1, "dismissed");
    h.Frames(2);
    EXPECT_EQ(h.engine().timeScale(), 1);
    EXPECT_EQ(h.engine().PickCollider({640, 400}), nullptr);
}

TEST_F(JniAdmob, NothingIsHeardInsideTheCallThatCausedIt) {
    SetString(a(), "inline", "init loaded showed dismissed");
    MakeAdmob();
    int init = 0;
    admob->Initialize([&](const sw::ads::InitializationStatus&) { ++init; });
    auto i = Interstitial();
    i->LoadAd(AdRequest{});
    EXPECT_EQ(init, 0);
    EXPECT_FALSE(i->IsLoaded());
    h.Frames(1);
    EXPECT_EQ(init, 1);
    ASSERT_TRUE(i->IsLoaded());
    i->Show();
    EXPECT_TRUE(heard.empty());
    h.Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"closed"});
}

TEST_F(JniAdmob, LoadAnswersThatAreStaleTwiceOrFailedLeaveTheRightState) {
    MakeAdmob();
    auto i = Interstitial();
    i->LoadAd(AdRequest{});
    AdmobPlay(a(), "load", 1, "loadFailed loaded");  // the second answer is one too many
    h.Frames(1);
    EXPECT_FALSE(i->IsLoaded());
    // An answer to a load from before Destroy is stale.
    i->LoadAd(AdRequest{});
    i->Destroy();
    AdmobPlay(a(), "load", 1, "loaded");
    h.Frames(1);
    EXPECT_FALSE(i->IsLoaded());
}

TEST_F(JniAdmob, AnInterstitialLoadedAgainAfterDestroyShowsAgain) {
    MakeAdmob();
    auto i = Interstitial();
    for (int round = 0; round < 3; ++round) {
        LoadAndShow(i);
        AdmobPlay(a(), "show", 1, "showed dismissed");
        h.Frames(1);
        i->Destroy();
    }
    EXPECT_EQ(Count("closed"), 3);
    EXPECT_NE(Calls(a()).find("destroyInterstitial 1"), std::string::npos);
}

TEST_F(JniAdmob, IsLoadedReadsFalseFromTheShowOnAndIsSafeFromAnyThread) {
    MakeAdmob();
    auto r = Rewarded();
    r->LoadAd(AdRequest{});
    AdmobPlay(a(), "load", 1, "loaded");
    h.Frames(1);
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!stop) reads += r->IsLoaded();
        });
    r->Show();
    bool after = r->IsLoaded();
    stop = true;
    for (auto& t : readers) t.join();
    EXPECT_FALSE(after);
    r->Show();  // a second request does not pick the spent ad
    EXPECT_EQ(Calls(a()).find("showRewarded 1\nshowRewarded"), std::string::npos);
}

TEST_F(JniAdmob, RunOnMainThreadFromManyThreadsRunsEveryActionOnceOnTheMainThread) {
    MakeAdmob();
    std::atomic<int> ran{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 8; ++t)
        posters.emplace_back([&] {
            for (int k = 0; k < 1000; ++k)
                admob->RunOnMainThread([&] {
                    ++ran;
                    if (std::this_thread::get_id() != main) ++offMain;
                });
        });
    for (auto& t : posters) t.join();
    EXPECT_EQ(ran, 0);
    h.Frames(1);
    EXPECT_EQ(ran, 8000);
    EXPECT_EQ(offMain, 0);
}

TEST_F(JniAdmob, ABannerIsMadeLoadedHiddenAndShownOnTheNetwork) {
    MakeAdmob();
    auto b = admob->CreateBanner("unit-b", sw::ads::AdSize::SmartBanner, sw::ads::AdPosition::BottomLeft);
    b->LoadAd(AdRequest{});
    b->Hide();
    b->Show();
    b.reset();  // the view stays with the network until the client goes
    AdmobPlay(a(), "load", 1, "loaded");
    h.Frames(1);
    EXPECT_EQ(Calls(a()), "createBanner 1 unit-b 1 4\nloadBanner 1\nhideBanner 1\nshowBanner 1");
    admob.reset();
    EXPECT_NE(Calls(a()).find("shutdown"), std::string::npos);
}

}  // namespace
}  // namespace jnitest
