// The AdMob adapter: test ids, banners, the hand-over of network events to the main thread,
// and the reload rules.
#include <gtest/gtest.h>

#include <thread>

#include "ads/AdCalls.h"
#include "ads/AdmobAds.h"
#include "support/AdsFakeClients.h"
#include "support/Harness.h"

using swtest::AdsTestClients;
using swtest::Harness;

namespace {

// Builds a scene holding the facade and the adapter on two separate objects. `fields` is spliced
// verbatim behind the adapter's type, so it must be a non-empty, comma-separated list of JSON
// members without a comma at either end.
std::string AdmobOnly(const std::string& fields) {
    return R"({"objects": [{"name": "AdCalls", "components": [{"type": "AdCalls"}]},
        {"name": "AdmobAds", "components": [{"type": "AdmobAds", )" +
           fields + R"(}]}]})";
}

// Each field has a value of its own, so an id that lands in the wrong field shows up in a
// comparison. Further members are appended with a leading comma.
const char* kConfigured = R"("Admob_Interstitial_Android": "ia", "Admob_Banner_Android1": "b1",
    "Admob_Banner_Android2": "b2", "Admob_Rewarded_Android": "ra", "Admob_Interstitial_IOS": "ii",
    "Admob_Banner_IOS": "bi", "Admob_Rewarded_IOS": "ri")";

TEST(AdmobAdsIds, TestModeUsesThePublishedTestUnitsEverywhere) {
    for (bool test : {true, false}) {
        SCOPED_TRACE(test ? "TestAds" : "configured ids");
        // Declared before the harness, so it is ready when the scene load creates the network
        // client, and it is destroyed after the harness.
        AdsTestClients clients;
        Harness h;
        ASSERT_TRUE(h.LoadText(AdmobOnly(std::string(kConfigured) + ", \"TestAds\": " +
                                         (test ? "true" : "false") + ", \"TwoBanners\": true")));
        // The fake network finishes initialising only when told to. Banners follow at once, the
        // interstitial after 3 s and the rewarded ad after 6 s, so 6.1 s is enough for all of them
        // to exist.
        clients.admob->CompleteInit();
        h.Run(6.1f);
        AdmobAds& a = *AdmobAds::instance;
        const std::string inter = test ? AdmobAds::kTestInterstitial : "ia";
        const std::string banner = test ? AdmobAds::kTestBanner : "b1";
        const std::string rewarded = test ? AdmobAds::kTestRewarded : "ra";
        EXPECT_EQ(a.Admob_Interstitial_Android, inter);
        // In test mode both platforms share one id per format, so the Android value is expected
        // here too. Otherwise the iOS field must keep its own configured value.
        EXPECT_EQ(a.Admob_Interstitial_IOS, test ? inter : "ii");
        EXPECT_EQ(a.Admob_Banner_Android1, banner);
        EXPECT_EQ(a.Admob_Banner_Android2, test ? banner : "b2");
        EXPECT_EQ(a.Admob_Banner_IOS, test ? banner : "bi");
        EXPECT_EQ(a.Admob_Rewarded_Android, rewarded);
        EXPECT_EQ(a.Admob_Rewarded_IOS, test ? rewarded : "ri");
        // Only the Android ids reach the network.
        EXPECT_EQ(clients.admob->interstitials.at(0)->id, inter);
        // `at` throws if the schedule created no object, so a missing ad fails the test instead of
        // reading past the end of the vector.
        EXPECT_EQ(clients.admob->rewardeds.at(0)->id, rewarded);
        EXPECT_EQ(clients.admob->banners.at(0)->id, banner);
        EXPECT_EQ(clients.admob->banners.at(1)->id, test ? banner : "b2");
    }
}

TEST(AdmobAdsBanners, SizeCountAndAnchorsFollowTheSettings) {
    using sw::ads::AdPosition;
    using sw::ads::AdSize;
    struct Case {
        // Raw JSON text rather than a plain name, so the table can hold both a quoted enum name
        // and a bare number.
        const char* type;
        bool two;
        AdSize size;
    };
    // The setting is accepted by name or by number: 2 gives the same size as "SmartBanner" and 0
    // the same as "Banner".
    const Case cases[] = {{"\"Banner\"", false, AdSize::Banner},
                          {"\"SmartBanner\"", true, AdSize::SmartBanner},
                          {"2", true, AdSize::SmartBanner},
                          {"0", true, AdSize::Banner}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AdsTestClients clients;
        Harness h;
        ASSERT_TRUE(h.LoadText(
            AdmobOnly(std::string("\"_bannerType\": ") + c.type +
                      ", \"_bannerPosition1\": \"BottomLeft\", \"_bannerPosition2\": \"TopRight\", "
                      "\"TwoBanners\": " +
                      (c.two ? "true" : "false"))));
        // No time passes between this call and the checks, so the banners have to be created
        // inside the initialisation callback itself.
        clients.admob->CompleteInit();
        auto& banners = clients.admob->banners;
        // Fatal on purpose: the lines below index the vector, and element 1 exists only when two
        // banners were asked for.
        ASSERT_EQ(banners.size(), c.two ? 2u : 1u);
        EXPECT_EQ(h.CountLogged("Banner Ad 1 Req"), 1);
        EXPECT_EQ(h.CountLogged("Banner Ad 2 Req"), c.two ? 1 : 0);
        EXPECT_EQ(banners[0]->position, AdPosition::BottomLeft);
        if (c.two) EXPECT_EQ(banners[1]->position, AdPosition::TopRight);
        for (auto& b : banners) {
            EXPECT_EQ(b->size, c.size);
            EXPECT_EQ(b->loads, 1);
            EXPECT_EQ(b->showsCalled, 0) << "a loaded banner shows without a show call";
        }
        // Hiding and showing, any number of times, acts on every banner that exists.
        for (int i = 0; i < 2; ++i) {
            // The calls go through the facade, so this also covers its forwarding to the adapter.
            AdCalls::instance->RemoveBanner();
            for (auto& b : banners) EXPECT_TRUE(b->hidden);
            AdCalls::instance->ShowBanner_AfterRemove();
            for (auto& b : banners) EXPECT_FALSE(b->hidden);
        }
        // Two rounds with one hide each give 2. A higher count would mean that showing or creating
        // a banner also hides it.
        for (auto& b : banners) EXPECT_EQ(b->hides, 2);
    }
}

TEST(AdmobAdsContent, AnUnknownBannerPositionIsAContentError) {
    AdsTestClients clients;
    swtest::HarnessOptions o;
    // The bad value must make the load itself return false in strict mode, and the first recorded
    // error has to name the offending field so that it can be found in the content.
    o.strict = true;
    Harness h(o);
    EXPECT_FALSE(h.engine().LoadSceneFromText("x", AdmobOnly(R"("_bannerPosition1": "Middle")"), "x.json"));
    EXPECT_NE(h.engine().firstError().find("_bannerPosition1"), std::string::npos) << h.engine().firstError();
}

struct ScheduledAdmob {
    AdsTestClients clients;
    Harness h;
    // Brings the adapter to the state after its whole schedule. It uses EXPECT because
    // googletest's fatal assertions return from the function and cannot be used in a constructor.
    ScheduledAdmob() {
        EXPECT_TRUE(h.LoadText(AdmobOnly("\"TestAds\": true")));
        clients.admob->CompleteInit();
        h.Run(6.1f);
        // Drops the start-up lines, so the tests can require an empty log or count only what their
        // own events caused.
        h.engine().ClearLog();
    }
    swtest::FakeRewarded& rewarded() { return *clients.admob->rewardeds.at(0); }
    swtest::FakeInterstitial& inter() { return *clients.admob->interstitials.at(0); }
};

TEST(AdmobAdsEvents, RewardedWatchedGrantsOnceAndEveryCloseReloads) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched to the end" : "closed early");
        ScheduledAdmob w;
        int grants = 0;
        AdCalls::OnRewardCompleted.Subscribe([&](const std::string&) { ++grants; });
        int loads = w.rewarded().loads;
        // Raises the events on a second thread, the reward before the close. The join below comes
        // before any check, so the test never reads the counters while a handler may still be
        // running.
        std::thread network([&] {
            if (watched) w.rewarded().OnUserEarnedReward.Raise(&w.rewarded(), sw::ads::Reward{"coins", 10});
            w.rewarded().OnAdClosed.Raise(&w.rewarded(), sw::ads::AdEventArgs{});
        });
        network.join();
        EXPECT_TRUE(w.h.log().empty()) << "the handlers only queue work";
        // The reload has not happened yet either: closing the ad may not touch the ad object from
        // the network's thread.
        EXPECT_EQ(w.rewarded().loads, loads);
        // One frame on the main thread runs what the handlers queued, both the grant and the
        // reload.
        w.h.Frames(1);
        EXPECT_EQ(grants, watched ? 1 : 0);
        EXPECT_EQ(w.h.CountLogged("givereward 2"), watched ? 1 : 0);
        // The reload depends on the close alone, so it is expected once in both passes, while the
        // grant needs the earned-reward event.
        EXPECT_EQ(w.h.CountLogged("At CreateAndLoadRewardedAd"), 1);
        EXPECT_EQ(w.rewarded().loads, loads + 1);
        // Further frames must not run the queued work again, so the grant count stays where it
        // was.
        w.h.Frames(5);
        EXPECT_EQ(grants, watched ? 1 : 0);
    }
}

TEST(AdmobAdsEvents, AClosedInterstitialIsDestroyedAndLoadedAgainAtTheNextPlacement) {
    ScheduledAdmob w;
    std::thread([&] { w.inter().OnAdClosed.Raise(&w.inter(), sw::ads::AdEventArgs{}); }).join();
    // The close was raised on another thread, so the ad is destroyed only in the next frame and
    // not inside the handler.
    EXPECT_EQ(w.inter().destroys, 0);
    w.h.Frames(1);
    EXPECT_EQ(w.inter().destroys, 1);
    AdCalls::instance->RequestAdmobInterstitial();
    EXPECT_EQ(w.clients.admob->interstitials.size(), 1u) << "the same object is loaded again";
    // One load came from the schedule and one from this request. The close itself loads nothing,
    // unlike that of a rewarded ad.
    EXPECT_EQ(w.inter().loads, 2);
    EXPECT_TRUE(w.inter().lastRequestEmpty);
}

TEST(AdmobAdsEvents, AnEarnedRewardWithoutAFacadeGrantsNothing) {
    ScheduledAdmob w;
    int grants = 0;
    AdCalls::OnRewardCompleted.Subscribe([&](const std::string&) { ++grants; });
    // Only the facade's object goes. The adapter sits on its own object and still handles the
    // event, so the log line appears although there is nobody to pass the grant on to.
    sw::Destroy(&AdCalls::instance->object());
    w.rewarded().OnUserEarnedReward.Raise(&w.rewarded(), sw::ads::Reward{});
    w.h.Frames(1);
    EXPECT_EQ(w.h.CountLogged("givereward 2"), 1);
    EXPECT_EQ(grants, 0);
}

TEST(AdmobAdsLoads, RequestsBeforeTheObjectsExistDoNothing) {
    AdsTestClients clients;
    Harness h;
    ASSERT_TRUE(h.LoadText(AdmobOnly("\"TestAds\": true")));
    // Initialisation was never completed, so there is no banner, interstitial or rewarded ad. Each
    // of these calls has to cope with that without creating one.
    AdmobAds::instance->RequestInterstitial();
    AdmobAds::instance->HideBanner();
    AdmobAds::instance->ViewBanner();
    EXPECT_FALSE(AdmobAds::instance->CheckInterstitial());
    EXPECT_FALSE(AdmobAds::instance->CheckRewarded());
    AdmobAds::instance->CreateAndLoadRewardedAd();
    // The total is checked as well as the text: the five calls before the last one must have
    // logged nothing.
    EXPECT_EQ(h.log().size(), 1u);
    EXPECT_TRUE(h.Logged("At CreateAndLoadRewardedAd")) << "logged before anything is tested";
    EXPECT_TRUE(clients.admob->interstitials.empty());
    EXPECT_TRUE(clients.admob->rewardeds.empty());
}

}  // namespace
