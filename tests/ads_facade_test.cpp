// The mediation facade: device gate, the order of the networks and their fallbacks, the
// guarded failures, reward routing and the singleton rule, against scripted network clients.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "ads/AdCalls.h"
#include "ads/AdmobAds.h"
#include "ads/ZentaAds.h"
#include "ads/adsManager.h"
#include "platform/adnetworks/AdClients.h"
#include "platform/adnetworks/SimVideoAdsClient.h"
#include "platform/components/SpriteRenderer.h"
#include "steps/scene3.h"
#include "support/AdsFakeClients.h"
#include "support/AdsStep3Fixture.h"
#include "support/Harness.h"

using swtest::AdsScene;
using swtest::AdsTestClients;
using swtest::Harness;
using swtest::HarnessOptions;

namespace {

// Memory is what the device gate looks at: the tests below use 1535 and less for a device without
// ad networks and 1536 for one that has them.
HarnessOptions MemoryMb(int mb) {
    HarnessOptions o;
    o.memoryMb = mb;
    return o;
}

// Searching backwards from position 0 can only match at the very start, so the rest of a long line
// is not scanned.
bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The first log line starting with `prefix`, or "" if none.
std::string LineStartingWith(const Harness& h, const std::string& prefix) {
    // The log is read from the oldest line, so a repeated message gives its first occurrence.
    for (auto& l : h.log())
        if (StartsWith(l, prefix)) return l;
    return "";
}

int PrefUnlocks() {
    // Any non-zero value counts, not just 2, so a stray write of another value to one of the six
    // keys shows up as well.
    int n = 0;
    for (int c = 1; c <= 6; ++c) n += sw::App::GetPref("ID" + std::to_string(c)) != 0;
    return n;
}

// The ad scene with a step-3 controller; the first network's initialisation is finished and
// both of its ad objects exist (6 s later).
struct ReadyWorld {
    // Declared before the harness, so the clients' holder is built first and destroyed last, after
    // the engine that uses it.
    AdsTestClients clients;
    Harness h;
    // With runSchedule false the world stops right after initialisation, before either ad object
    // exists, which is the state the failure test needs.
    explicit ReadyWorld(bool runSchedule = true) {
        EXPECT_TRUE(h.LoadText(AdsScene(swtest::AdsStep3Objects())));
        h.Frames(1);
        clients.admob->CompleteInit();
        // 6.1 s passes both timers: the interstitial is created at 3 s and the rewarded ad at 6 s.
        if (runSchedule) h.Run(6.1f);
    }
    // at() throws when the interstitial has not been created, so this accessor and the next one
    // need the schedule to have run.
    swtest::FakeInterstitial& inter() { return *clients.admob->interstitials.at(0); }
    swtest::FakeRewarded& rewarded() { return *clients.admob->rewardeds.at(0); }
};

// 1535 MB is one below the smallest size that gets ads. The step-3 objects are loaded too, so that
// a reward has a colour to unlock and a lock to repaint.
TEST(AdCallsGate, SmallDeviceGetsNoAdsAndEveryRewardAtOnce) {
    AdsTestClients clients;
    Harness h(MemoryMb(1535));
    ASSERT_TRUE(h.LoadText(AdsScene(swtest::AdsStep3Objects())));
    // Long enough for the 3 s and 6 s timers to have fired, had they been started.
    h.Run(10);
    EXPECT_EQ(clients.admob, nullptr) << "no first-network client may start below the gate";
    EXPECT_EQ(clients.video, nullptr);
    // These prefixes belong to banner requests, ad creation and network grants; one such line
    // would mean that an adapter had gone to work.
    for (auto& line : h.log()) {
        EXPECT_FALSE(StartsWith(line, "Banner Ad") || StartsWith(line, "At ") || line == "givereward 2")
            << line;
    }
    EXPECT_FALSE(ZentaAds::instance->zentainterstitialLoaded || ZentaAds::instance->zentarewardedloaded);

    // The colour has to be chosen before the request, because the grant reads slimeID to build the
    // key, here "ID4".
    scene3::instance->slimeID = 4;
    AdCalls::instance->RewardVideo("UnlockSlime");
    // No frame runs between the request and this check, so the grant has to happen inside
    // RewardVideo itself.
    EXPECT_EQ(sw::App::GetPref("ID4"), 2);
    EXPECT_EQ(sw::GetSpriteColor(h.Find("Lock4")).a, 0.25f) << "unlock() repaints at once";
    EXPECT_EQ(sw::GetSpriteColor(h.Find("Lock5")).a, 1.0f);

    // An interstitial request on a small device still logs its line, but must not run into the
    // exception path for lack of a network.
    AdCalls::instance->Admob_Zenta();
    EXPECT_EQ(h.CountLogged("ADMOB-ZENTA"), 1);
    EXPECT_EQ(LineStartingWith(h, "Exception"), "");
}

// Exactly 1536 MB already counts as capable, so together with the 1535 MB test this fixes the
// boundary.
TEST(AdCallsGate, CapableDeviceRunsTheSchedule) {
    AdsTestClients clients;
    Harness h(MemoryMb(1536));
    ASSERT_TRUE(h.LoadText(AdsScene()));
    h.Frames(1);
    // An assertion that ends the test, since the following lines dereference the pointer.
    ASSERT_NE(clients.admob, nullptr);
    EXPECT_EQ(clients.admob->initializeCalls, 1);
    EXPECT_FALSE(h.Logged("Banner Ad 1 Req")) << "banners wait for initialisation";
    // The timers start from this completion, not from the scene load, and the first banner is
    // requested within the call.
    clients.admob->CompleteInit();
    EXPECT_TRUE(h.Logged("Banner Ad 1 Req"));
    ASSERT_EQ(clients.admob->banners.size(), 1u);
    // Each timer is checked from both sides: nothing at 2.9 s and an interstitial at 3.1 s, then
    // nothing at 5.9 s and a rewarded ad at 6.1 s.
    h.Run(2.9f);
    EXPECT_TRUE(clients.admob->interstitials.empty());
    h.Run(0.2f);
    ASSERT_EQ(clients.admob->interstitials.size(), 1u);
    EXPECT_EQ(clients.admob->interstitials[0]->loads, 1);
    EXPECT_TRUE(clients.admob->interstitials[0]->lastRequestEmpty);
    // Exactly one handler: with a second subscription one closed ad would be handled twice.
    EXPECT_EQ(clients.admob->interstitials[0]->OnAdClosed.count(), 1u);
    h.Run(2.8f);
    EXPECT_TRUE(clients.admob->rewardeds.empty());
    h.Run(0.2f);
    EXPECT_TRUE(h.Logged("At FT_CreateAndLoadRewardedAd"));
    ASSERT_EQ(clients.admob->rewardeds.size(), 1u);
    EXPECT_EQ(clients.admob->rewardeds[0]->loads, 1);
    EXPECT_EQ(clients.admob->rewardeds[0]->OnUserEarnedReward.count(), 1u);
    EXPECT_EQ(clients.admob->rewardeds[0]->OnAdClosed.count(), 1u);
}

// Which network shows, for each entry point and each readiness.
TEST(AdCallsOrder, ShowsFromTheFirstReadyNetworkInItsOrder) {
    enum class Call { AdmobFirst, ZentaFirst, Rewarded };
    struct Case {
        Call call;
        bool admobReady, zentaReady;
        // admobReloads counts loads of the rewarded ad alone. A reward request that finds it not
        // ready asks for a new load, even when the second network shows instead.
        int admobShows, zentaShows, admobReloads;
    };
    const Case cases[] = {
        {Call::AdmobFirst, true, true, 1, 0, 0},   {Call::AdmobFirst, false, true, 0, 1, 0},
        {Call::AdmobFirst, false, false, 0, 0, 0}, {Call::ZentaFirst, true, true, 0, 1, 0},
        {Call::ZentaFirst, true, false, 1, 0, 0},  {Call::ZentaFirst, false, false, 0, 0, 0},
        {Call::Rewarded, true, true, 1, 0, 0},     {Call::Rewarded, false, true, 0, 1, 1},
        {Call::Rewarded, false, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "call " << int(c.call) << " admob " << c.admobReady << " zenta " << c.zentaReady);
        // A fresh world per case, so the show counts start from zero and no case inherits the
        // readiness of the one before.
        ReadyWorld w;
        int granted = 0;
        AdCalls::OnRewardCompleted.Subscribe([&](const std::string&) { ++granted; });
        // Readiness is forced by hand after the schedule has run, so it depends on the table and
        // not on what the fakes loaded.
        w.inter().loaded = w.rewarded().loaded = c.admobReady;
        ZentaAds::instance->zentainterstitialLoaded = ZentaAds::instance->zentarewardedloaded = c.zentaReady;
        // Creating the rewarded ad has already loaded it once; the difference leaves only the
        // loads caused by the call under test.
        int rewardedLoadsBefore = w.rewarded().loads;
        w.h.engine().ClearLog();
        std::string zentaPlacement = "Interstitial_Android";
        switch (c.call) {
            case Call::AdmobFirst:
                AdCalls::instance->Admob_Zenta();
                break;
            case Call::ZentaFirst:
                AdCalls::instance->Zenta_Admob();
                break;
            case Call::Rewarded:
                AdCalls::instance->RewardVideo("UnlockSlime");
                zentaPlacement = "Rewarded_Android";
                break;
        }
        int admobShows = c.call == Call::Rewarded ? w.rewarded().shows : w.inter().shows;
        EXPECT_EQ(admobShows, c.admobShows);
        EXPECT_EQ(w.clients.video->ShowsOf(zentaPlacement), c.zentaShows);
        // The total must equal the count for the expected placement, so a show under another
        // placement name fails here.
        EXPECT_EQ(w.clients.video->shows.size(), std::size_t(c.zentaShows)) << "nothing else is shown";
        EXPECT_EQ(w.rewarded().loads - rewardedLoadsBefore, c.admobReloads);
        EXPECT_EQ(w.h.CountLogged("At CreateAndLoadRewardedAd"), c.admobReloads);
        // Both interstitial orders log this same text, whichever network comes first; a reward
        // request does not log it.
        EXPECT_EQ(w.h.CountLogged("ADMOB-ZENTA"), c.call == Call::Rewarded ? 0 : 1);
        EXPECT_EQ(granted, 0) << "a grant only comes from a network";
        EXPECT_EQ(LineStartingWith(w.h, "Exception"), "");
        EXPECT_EQ(LineStartingWith(w.h, "RewardVideo"), "");
    }
}

TEST(AdCallsFailures, GuardedBlocksLogTheirPrefixAndShowNothing) {
    // Before the first network created its ad objects (they come 3 s and 6 s after initialisation).
    ReadyWorld w(false);
    int granted = 0;
    AdCalls::OnRewardCompleted.Subscribe([&](const std::string&) { ++granted; });
    // The second network is made ready on purpose: were the failure followed by a fallback, a show
    // would be recorded and the check below would fail.
    ZentaAds::instance->zentainterstitialLoaded = true;  // no fallback from inside a failed block
    AdCalls::instance->Admob_Zenta();
    std::string line = LineStartingWith(w.h, "Exception Catch Admob_Zenta     ");
    ASSERT_NE(line, "");
    EXPECT_GT(line.size(), std::string("Exception Catch Admob_Zenta     ").size())
        << "the failure's message follows";
    // Even with an empty message this index is defined, since a string's operator[] at size()
    // gives the null character.
    EXPECT_NE(line[std::string("Exception Catch Admob_Zenta     ").size()], ' ') << "exactly five spaces";
    EXPECT_TRUE(w.clients.video->shows.empty());

    // The second network has to be unready here, or it would show first and the missing
    // interstitial would never be touched.
    ZentaAds::instance->zentainterstitialLoaded = false;
    AdCalls::instance->Zenta_Admob();
    EXPECT_NE(LineStartingWith(w.h, "Exception Catch Zenta_Admob     "), "");

    AdCalls::instance->RewardVideo("x2");
    line = LineStartingWith(w.h, "RewardVideo Catch Exception       ");
    ASSERT_NE(line, "");
    EXPECT_NE(line[std::string("RewardVideo Catch Exception       ").size()], ' ') << "exactly seven spaces";
    EXPECT_EQ(granted, 0);
    // The name is stored before the failure and stays pending although nothing was shown.
    EXPECT_EQ(AdCalls::instance->pendingReward(), "x2");

    // A missing adapter fails the same way.
    w.h.Run(6.1f);
    // The ad objects exist by now, so the failure below can only come from the destroyed adapter.
    // Clearing the log also removes the earlier line with the same prefix.
    w.h.engine().ClearLog();
    sw::Destroy(&AdmobAds::instance->object());
    AdCalls::instance->Admob_Zenta();
    EXPECT_NE(LineStartingWith(w.h, "Exception Catch Admob_Zenta     "), "");
    AdCalls::instance->RequestAdmobInterstitial();  // skipped silently
    AdCalls::instance->RemoveBanner();
    AdCalls::instance->ShowBanner_AfterRemove();
    // Counting the whole log proves the three calls above silent, whatever text they might have
    // used.
    EXPECT_EQ(w.h.log().size(), 2u) << "ADMOB-ZENTA and its failure only";
}

TEST(AdCallsRewards, NamesReachSubscribersAndOnlyUnlockSlimeWritesThePreference) {
    ReadyWorld w;
    std::vector<std::string> got;
    AdCalls::OnRewardCompleted.Subscribe([&](const std::string& r) { got.push_back(r); });
    // Colour 3 is selected before the "x2" request, so a grant that unlocked regardless of its
    // name would be seen in the preferences.
    scene3::instance->slimeID = 3;
    w.rewarded().loaded = true;

    AdCalls::instance->RewardVideo("x2");
    ASSERT_EQ(w.rewarded().shows, 1);
    // The network raises the earned reward on a thread of its own.
    std::thread([&] {
        // The thread is joined before the check, so the reward has certainly been raised by then
        // and is only waiting for the next frame.
        w.rewarded().OnUserEarnedReward.Raise(&w.rewarded(), sw::ads::Reward{"coins", 1});
    }).join();
    EXPECT_TRUE(got.empty()) << "nothing reaches the game off the main thread";
    w.h.Frames(1);
    EXPECT_EQ(got, std::vector<std::string>{"x2"});
    EXPECT_EQ(w.h.CountLogged("givereward 2"), 1);
    EXPECT_EQ(PrefUnlocks(), 0);

    // A second request before the first grant: the grant goes to the newer name.
    got.clear();
    // The pending name is a single slot, not a queue: "x2" overwrites "UnlockSlime", and the one
    // reward raised below is delivered as "x2".
    AdCalls::instance->RewardVideo("UnlockSlime");
    AdCalls::instance->RewardVideo("x2");
    w.rewarded().OnUserEarnedReward.Raise(&w.rewarded(), sw::ads::Reward{"coins", 1});
    w.h.Frames(1);
    EXPECT_EQ(got, std::vector<std::string>{"x2"});
    EXPECT_EQ(PrefUnlocks(), 0);

    // The colour unlock: preference "ID" + slimeID, then the lock overlays repaint.
    got.clear();
    AdCalls::instance->RewardVideo("UnlockSlime");
    w.rewarded().OnUserEarnedReward.Raise(&w.rewarded(), sw::ads::Reward{"coins", 1});
    w.h.Frames(1);
    EXPECT_EQ(got, std::vector<std::string>{"UnlockSlime"});
    EXPECT_EQ(sw::App::GetPref("ID3"), 2);
    // One unlock in total, so the grant wrote ID3 and none of the other five keys.
    EXPECT_EQ(PrefUnlocks(), 1);
    EXPECT_EQ(sw::GetSpriteColor(w.h.Find("Lock3")).a, 0.25f);
}

// 1000 MB is below the gate, so rewards are granted inside the call and no network or frame is
// needed. The first half has no step 3 at all, the second one that has been unloaded.
TEST(AdCallsRewards, UnlockWithoutTheColouringStepReachesOnlySubscribers) {
    AdsTestClients clients;
    Harness h(MemoryMb(1000));
    ASSERT_TRUE(h.LoadText(AdsScene()));
    std::vector<std::string> got;
    AdCalls::OnRewardCompleted.Subscribe([&](const std::string& r) { got.push_back(r); });
    AdCalls::instance->RewardVideo("UnlockSlime");
    EXPECT_EQ(got, std::vector<std::string>{"UnlockSlime"});
    EXPECT_EQ(PrefUnlocks(), 0);

    // Once step 3 is gone, its controller tests as absent.
    ASSERT_TRUE(h.LoadText(AdsScene(swtest::AdsStep3Objects()), "scene3"));
    ASSERT_NE(scene3::instance, nullptr);
    // An empty scene replaces step 3, while the facade outlives the change and is used again
    // below.
    ASSERT_TRUE(h.LoadText(R"({"objects": []})", "scene4"));
    EXPECT_EQ(scene3::instance, nullptr);
    AdCalls::instance->RewardVideo("UnlockSlime");
    EXPECT_EQ(PrefUnlocks(), 0);
}

// An unlock earned through the facade is on disk at once: after a restart the colouring step
// starts with the colour `off` on exactly the overlays whose key holds 2.
TEST(AdCallsRewards, AnEarnedUnlockIsKeptAcrossARestartAndShownWhenTheStepStarts) {
    std::string dir = ::testing::TempDir() + "ads_unlock_prefs";
    // Cleared first as well as last, because a run that stopped halfway would leave keys behind
    // and spoil the fresh-install check.
    std::filesystem::remove_all(dir);
    HarnessOptions o = MemoryMb(1535);  // rewards are granted at once
    o.prefsDir = dir;
    // Entry i belongs to lock i + 2, since the overlays read here run from Lock2 to Lock6.
    auto alphas = [](Harness& h) {
        std::vector<float> a;
        for (int n = 2; n <= 6; ++n) a.push_back(sw::GetSpriteColor(h.Find("Lock" + std::to_string(n))).a);
        return a;
    };
    {
        // The inner block ends the first harness before the second is built on the same directory,
        // which makes the restart; values can only pass between them through the preferences on
        // disk.
        AdsTestClients clients;
        Harness h(o);
        ASSERT_TRUE(h.LoadText(AdsScene(swtest::AdsStep3Objects()), "scene3"));
        EXPECT_EQ(alphas(h), (std::vector<float>{1, 1, 1, 1, 1})) << "a fresh install keeps every lock";
        sw::App::SetPref("ID3", 1);  // any value but 2 stays locked
        sw::App::SetPref("ID6", 2);
        scene3::instance->slimeID = 5;
        AdCalls::instance->RewardVideo("UnlockSlime");
    }
    AdsTestClients clients;
    Harness h(o);
    ASSERT_TRUE(h.LoadText(AdsScene(swtest::AdsStep3Objects()), "scene3"));
    EXPECT_EQ(sw::App::GetPref("ID5"), 2);
    // Locks 2, 3 and 4 stay opaque, 3 because its key holds 1. Lock 5 was earned through the
    // facade and lock 6 was set to 2 directly, so both are faded.
    EXPECT_EQ(alphas(h), (std::vector<float>{1, 1, 1, 0.25f, 0.25f}));
    std::filesystem::remove_all(dir);
}

// The scripted first network (nothing loaded unless a test says so) beside the simulated
// second one, which loads, shows and calls back as it would on a device.
struct SecondNetworkWorld {
    AdsTestClients clients;
    Harness h;
    int grants = 0;
    SecondNetworkWorld() {
        sw::ads::AdClientFactories f;
        // The factory captures this, so the world must stay where it was built for as long as the
        // factories are in use.
        f.admob = [this] {
            auto c = std::make_unique<swtest::FakeAdmobClient>();
            // The plain pointer is kept before ownership moves to the caller, so the tests can
            // still script the client.
            clients.admob = c.get();
            return std::unique_ptr<sw::ads::AdmobClient>(std::move(c));
        };
        f.video = [] { return std::make_unique<sw::ads::SimVideoAdsClient>(); };
        // Has to come before the scene load, which brings in the adapters that ask the factories
        // for their clients.
        sw::ads::SetAdClientFactories(std::move(f));
        EXPECT_TRUE(h.LoadText(AdsScene()));
        h.Frames(1);
        clients.admob->CompleteInit();
        h.Run(6.1f);  // both first-network ad objects exist, neither loaded
        AdCalls::OnRewardCompleted.Subscribe([this](const std::string&) { ++grants; });
    }
    // The simulated network puts its ad up as a scene object, so finding the object by name means
    // that the ad is on screen.
    bool Showing(const char* overlay) const { return h.Find(overlay) != nullptr; }
    void Close() {
        // The tap needs frames to be processed; after two the tests expect the overlay to be gone.
        h.TapObject("AdClose");
        h.Frames(2);
    }
};

// However the first video ended, the next request a moment later shows one again: the
// second network's placement is loaded again as soon as its video closes.
TEST(AdCallsSecondNetwork, TwoRewardedRequestsInARowEachShowAVideo) {
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "first video watched to the end" : "first video skipped");
        SecondNetworkWorld w;
        ASSERT_TRUE(ZentaAds::instance->zentarewardedloaded);
        for (int request = 1; request <= 2; ++request) {
            SCOPED_TRACE(testing::Message() << "request " << request);
            AdCalls::instance->RewardVideo("x2");
            w.h.Frames(2);
            ASSERT_TRUE(w.Showing("AdRewarded")) << "never a silent no-op";
            // 5.2 s is enough to earn the reward, while closing after 1 s counts as skipping and
            // must grant nothing.
            w.h.Run(watched ? 5.2f : 1.0f);
            w.Close();
            EXPECT_FALSE(w.Showing("AdRewarded"));
            // grants adds up over both requests, so a watched run expects 1 and then 2, and a
            // skipped run stays at 0.
            EXPECT_EQ(w.grants, watched ? request : 0);
            w.h.Run(1.1f);  // the network's load latency
        }
        // One load at the start and one after each of the two closed videos.
        EXPECT_EQ(w.h.CountLogged("Rewarded Zenta Loaded True"), 3);
    }
}

// A request while the spent placement is still loading again goes to the first network
// when it has an ad, instead of asking the second network for an ad it no longer has.
TEST(AdCallsSecondNetwork, ARequestRightAfterAShowFallsBackToTheFirstNetwork) {
    SecondNetworkWorld w;
    ASSERT_TRUE(ZentaAds::instance->zentainterstitialLoaded);
    // Uses up the second network's interstitial, which is first in this order.
    AdCalls::instance->Zenta_Admob();
    w.h.Frames(2);
    ASSERT_TRUE(w.Showing("AdInterstitial"));
    w.h.Run(2.1f);
    w.Close();
    ASSERT_FALSE(w.Showing("AdInterstitial"));
    auto& admobInter = *w.clients.admob->interstitials.at(0);
    // Made ready only now, in the gap after the close while the second network is still loading,
    // so a show here can only come from the second request.
    admobInter.loaded = true;
    AdCalls::instance->Zenta_Admob();
    EXPECT_EQ(admobInter.shows, 1) << "the second network's interstitial is spent, so the first one shows";
    w.h.Run(1.1f);
    EXPECT_TRUE(ZentaAds::instance->zentainterstitialLoaded) << "and the spent one is loaded again";
}

// State is planted in the first set of singletons, then a second set is loaded over it. The test
// checks identity, kept state and object counts, since each can go wrong without the others.
TEST(AdSingletons, ALaterCopyRemovesItselfAndTheFirstKeepsItsState) {
    ReadyWorld w;
    AdCalls* facade = AdCalls::instance;
    AdmobAds* admob = AdmobAds::instance;
    ZentaAds* zenta = ZentaAds::instance;
    adsManager* manager = adsManager::instance;
    // A second client from the factory would change the recorded pointer, so comparing it later
    // shows whether another network was started.
    swtest::FakeAdmobClient* client = w.clients.admob;
    // Leaves "x2" pending, a value that a newly created facade would not hold.
    AdCalls::instance->RewardVideo("x2");

    ASSERT_TRUE(w.h.LoadText(AdsScene(), "mainmenu"));  // the menu carries the singletons again
    // Gives the surplus copies time to remove themselves before they are counted.
    w.h.Frames(2);
    EXPECT_EQ(AdCalls::instance, facade);
    EXPECT_EQ(AdmobAds::instance, admob);
    EXPECT_EQ(ZentaAds::instance, zenta);
    EXPECT_EQ(adsManager::instance, manager);
    EXPECT_EQ(AdCalls::instance->pendingReward(), "x2");
    EXPECT_EQ(w.clients.admob, client) << "the later adapter started no network";
    EXPECT_EQ(client->initializeCalls, 1);
    // The instance pointers alone would not reveal a copy that left them untouched but stayed in
    // the scene.
    EXPECT_EQ(sw::FindObjectsOfType<AdCalls>(true).size(), 1u);
    EXPECT_EQ(sw::FindObjectsOfType<AdmobAds>(true).size(), 1u);
    EXPECT_EQ(sw::FindObjectsOfType<ZentaAds>(true).size(), 1u);
    EXPECT_EQ(sw::FindObjectsOfType<adsManager>(true).size(), 1u);
    // The log has not been cleared since the world was built, so this covers both loads.
    EXPECT_EQ(w.h.CountLogged("Banner Ad 1 Req"), 1);
}

}  // namespace
