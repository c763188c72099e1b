// Placements: the 3 s ad break and its one load and one show, the real-time variant, the
// overlay piece that hides itself, and the reward test component.
#include <gtest/gtest.h>

#include "ads/AdCalls.h"
#include "ads/adsManager.h"
#include "ads/testReward.h"
#include "platform/components/TextLabel.h"
#include "support/AdsFakeClients.h"
#include "support/Harness.h"

using swtest::AdsScene;
using swtest::AdsTestClients;
using swtest::Harness;

namespace {

// The real ad part, with the first network's interstitial created; then a placement scene.
struct PlacementWorld {
    AdsTestClients clients;
    Harness h;
    // 3.1 s is just enough for the interstitial; the rewarded ad would need 6 s. The log is
    // cleared last, so later counts cover only the placement.
    PlacementWorld() {
        EXPECT_TRUE(h.LoadText(AdsScene(), "splash"));
        h.Frames(1);
        clients.admob->CompleteInit();
        h.Run(3.1f);
        h.engine().ClearLog();
    }
    swtest::FakeInterstitial& inter() { return *clients.admob->interstitials.at(0); }
    // Looked up through the singleton, which survives the scene change, so the same overlay is
    // seen from every placement scene.
    sw::SceneObject* canvas() { return adsManager::instance->canvasObject; }
    // The new scene holds only the placement part. The ad objects it talks to are those kept from
    // "splash".
    bool LoadPlacement(const std::string& name = "loading") {
        return h.LoadText(R"({"include": ["parts/adplacement.json"], "objects": []})", name);
    }
};

TEST(AdPlacement, ABreakShowsTheOverlayForThreeSecondsWithOneLoadAndOneShowAttempt) {
    PlacementWorld w;
    w.inter().loaded = true;
    int loads = w.inter().loads;
    ASSERT_TRUE(w.LoadPlacement());
    EXPECT_TRUE(w.canvas()->activeInHierarchy());
    EXPECT_TRUE(adsManager::instance->adsObject->activeInHierarchy());
    EXPECT_EQ(w.inter().loads, loads + 1) << "the ad object asked for a load when it appeared";
    // 2.95 s and 3.05 s lie on either side of the 3 s break. Until it ends the overlay stays and
    // no show is attempted.
    w.h.Run(2.95f);
    EXPECT_TRUE(w.canvas()->activeSelf());
    EXPECT_EQ(w.h.CountLogged("ADMOB-ZENTA"), 0);
    w.h.Run(0.1f);
    EXPECT_FALSE(w.canvas()->activeSelf());
    EXPECT_FALSE(adsManager::instance->adsObject->activeSelf());
    EXPECT_EQ(w.h.CountLogged("ADMOB-ZENTA"), 1);
    EXPECT_EQ(w.inter().shows, 1);
    // Unchanged since the overlay appeared: ending the break shows the ad but does not load
    // another.
    EXPECT_EQ(w.inter().loads, loads + 1);
    // Long enough for a repeated break to end as well, so a count of 1 means the routine ran once.
    w.h.Run(4);
    EXPECT_EQ(w.h.CountLogged("ADMOB-ZENTA"), 1);
}

TEST(AdPlacement, ASecondBreakWithinThreeSecondsAddsNoLoadAndNoShow) {
    PlacementWorld w;
    int loads = w.inter().loads;
    ASSERT_TRUE(w.LoadPlacement("loading"));
    w.h.Run(1);
    ASSERT_TRUE(w.LoadPlacement("scene1"));
    EXPECT_EQ(w.inter().loads, loads + 1) << "the objects were already active";
    // The first routine started at 0 s and the second at 1 s. At 3.05 s the first has ended and
    // closes the overlay for both.
    w.h.Run(2.05f);
    EXPECT_FALSE(w.canvas()->activeSelf()) << "the first routine to finish ends the break";
    EXPECT_EQ(w.h.CountLogged("ADMOB-ZENTA"), 1);
    // Now at 5.05 s, past the 4 s at which the second routine would finish; it must not attempt a
    // second show.
    w.h.Run(2);
    EXPECT_EQ(w.h.CountLogged("ADMOB-ZENTA"), 1);
}

TEST(AdPlacement, ThePauseVariantEndsOnRealTimeWhileTheGameIsPaused) {
    for (bool pauseVariant : {true, false}) {
        SCOPED_TRACE(pauseVariant ? "showInterstitial_Pause(true)" : "showInterstitial_Pause(false)");
        PlacementWorld w;
        // Stops game time before the break starts, so only a wait on real time can finish.
        w.h.engine().setTimeScale(0);
        adsManager::instance->showInterstitial_Pause(pauseVariant);
        w.h.Run(2.9f);
        EXPECT_TRUE(w.canvas()->activeSelf());
        w.h.Run(0.2f);
        // After 3.1 s of real time the `true` variant has closed the overlay, while the `false`
        // variant has not counted any time yet.
        EXPECT_EQ(w.canvas()->activeSelf(), !pauseVariant);
        w.h.Run(5);
        EXPECT_EQ(w.canvas()->activeSelf(), !pauseVariant) << "game time stands still";
        w.h.engine().setTimeScale(1);
        // With game time running again, the `false` variant gets its 3 s and ends. For the `true`
        // variant this checks that no second show follows.
        w.h.Run(3.1f);
        EXPECT_FALSE(w.canvas()->activeSelf());
        EXPECT_EQ(w.h.CountLogged("ADMOB-ZENTA"), 1);
    }
}

TEST(AdPlacement, TheOverlaysSelfHidingPieceGoesAfterNinetyFiveHundredths) {
    PlacementWorld w;
    ASSERT_TRUE(w.LoadPlacement());
    sw::SceneObject* thanks = w.canvas()->FindChild("AdBreakThanks");
    ASSERT_NE(thanks, nullptr);
    EXPECT_TRUE(thanks->activeInHierarchy());
    // 0.9 s and 1.0 s straddle the 0.95 s after which the piece hides itself.
    w.h.Run(0.9f);
    EXPECT_TRUE(thanks->activeSelf());
    w.h.Run(0.1f);
    EXPECT_FALSE(thanks->activeSelf());
    EXPECT_TRUE(w.canvas()->activeSelf()) << "the overlay itself stays for 3 s";
}

TEST(AdPlacement, NothingHappensWithoutTheSingletons) {
    AdsTestClients clients;
    Harness h;
    // The placement part, a calling object and a self-hiding piece are loaded without any ad
    // singleton, so each of them has to cope with a missing instance.
    ASSERT_TRUE(h.LoadText(R"({"include": ["parts/adplacement.json"], "objects": [
        {"name": "Ad", "components": [{"type": "callingAdsFun"}]},
        {"name": "Piece", "components": [{"type": "DisableAdUi"}]}]})"));
    sw::SceneObject* ad = h.Find("Ad");
    // Switching the object off and on triggers its activation again, which must stay as silent as
    // the first time.
    ad->SetActive(false);
    ad->SetActive(true);
    h.Run(1);
    EXPECT_TRUE(h.log().empty());
    // The piece hides itself without the singletons too. It is inactive by now, so the lookup has
    // to include inactive objects.
    EXPECT_FALSE(h.engine().FindObjectIncludingInactive("Piece")->activeSelf());
}

// A reward test button with its label.
std::string RewardButton(bool active) {
    // Returns two objects joined by a comma, without the array brackets, so the caller can put
    // them into a larger object list. `active` affects only the button; the label is always
    // active.
    return std::string(R"({"name": "cash", "components": [{"type": "TextLabel", "text": "cash"}]},
        {"name": "RewardTest", "active": )") +
           (active ? "true" : "false") + R"(, "components": [{"type": "testReward", "cashs": "cash"}]})";
}

TEST(TestRewardComponent, ShowsOnlyTheRewardsItKnows) {
    AdsTestClients clients;
    Harness h;
    ASSERT_TRUE(h.LoadText("{\"objects\": [" + RewardButton(true) + "]}"));
    auto* t = h.Find("RewardTest")->GetComponent<testReward>();
    auto* label = h.Find("cash")->GetComponent<sw::TextLabel>();
    struct Case {
        const char* reward;
        const char* text;
    };
    // The order matters, because an unknown name leaves the label as it was: "UnlockSlime" keeps
    // the initial "cash", while "X4" and the empty name keep the "cash x2" set before them. The
    // match is case-sensitive.
    for (const Case& c : {Case{"UnlockSlime", "cash"}, Case{"x4", "cash x4"}, Case{"x2", "cash x2"},
                          Case{"X4", "cash x2"}, Case{"", "cash x2"}}) {
        t->GiveReward(c.reward);
        EXPECT_EQ(label->text, c.text) << c.reward;
    }
    t->Reward();  // no facade: nothing
    EXPECT_EQ(label->text, "cash x2");
}

TEST(TestRewardComponent, IsSubscribedOnlyWhileActive) {
    AdsTestClients clients;
    swtest::HarnessOptions small;
    small.memoryMb = 1000;  // rewards are granted at once
    Harness h(small);
    ASSERT_TRUE(h.LoadText(AdsScene(RewardButton(false))));
    auto* label = h.engine().FindObjectIncludingInactive("cash")->GetComponent<sw::TextLabel>();
    sw::SceneObject* button = h.engine().FindObjectIncludingInactive("RewardTest");
    // The button is inactive and not subscribed yet, so this grant passes it by and is not
    // delivered later when it is switched on.
    AdCalls::instance->RewardVideo("x4");
    EXPECT_EQ(label->text, "cash");
    button->SetActive(true);
    EXPECT_EQ(AdCalls::OnRewardCompleted.count(), 1u);
    // The component's own request is for "x2". On this small device it is granted inside the call,
    // so the label has changed on the next line.
    button->GetComponent<testReward>()->Reward();
    EXPECT_EQ(label->text, "cash x2");
    AdCalls::instance->RewardVideo("x4");
    EXPECT_EQ(label->text, "cash x4");
    // Switching off must remove the subscription: the "x2" granted afterwards leaves the label at
    // "cash x4".
    button->SetActive(false);
    EXPECT_EQ(AdCalls::OnRewardCompleted.count(), 0u);
    AdCalls::instance->RewardVideo("x2");
    EXPECT_EQ(label->text, "cash x4");
}

}  // namespace
