// The simulated ad networks behave like real ones: latency, fill and failures, a full-screen
// overlay that pauses, mutes and takes the input, a closable interstitial, a rewarded video
// that grants once and only when watched, banners at their anchors, and the callback threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ads/AdCalls.h"
#include "ads/ZentaAds.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/adnetworks/AdOverlayControl.h"
#include "platform/adnetworks/AdScreenCover.h"
#include "platform/adnetworks/SimAdmobClient.h"
#include "platform/adnetworks/SimVideoAdsClient.h"
#include "platform/components/TextLabel.h"
#include "support/AdsFakeClients.h"
#include "support/Harness.h"

using sw::ads::SimulatedAdSettings;
using swtest::Harness;

namespace {

// A button of the game under the ad: it counts its clicks.
class adsTapCounter : public sw::Component {
public:
    int taps = 0;
    void Tap() { ++taps; }
};

// Game code under the ad that listens for the back key.
class adsBackCounter : public sw::Component {
public:
    int backs = 0;
    // Polls as game code would, which is how the test learns whether a back key used by an ad also
    // leaks through to the game.
    void Update() override {
        if (sw::Input::BackKeyReleased()) ++backs;
    }
};

}  // namespace

// Registers the method under the name that the onClick entry in the scene text uses to reach it.
SW_COMPONENT(adsTapCounter) {
    t.method("Tap", &adsTapCounter::Tap);
}
// Nothing to call by name here, but the type still has to be registered for a scene to create it
// from its "type" string.
SW_COMPONENT(adsBackCounter) {}

namespace {

// The collider is 3 units wide and high around (7.2, 4.4), so it covers x 5.7 to 8.7 and y 2.9 to
// 5.9. Tests press exactly that centre, away from the middle of the view; change the position here
// and their coordinates must follow.
const char* kGameButton = R"({"objects": [{"name": "GameButton", "position": [7.2, 4.4, 0], "components": [
    {"type": "SpriteRenderer", "sprite": "sprites/common/btn_ok.svg", "sortingOrder": 50},
    {"type": "BoxCollider", "size": [3, 3, 1]}, {"type": "adsTapCounter"},
    {"type": "Button", "onClick": [{"target": "GameButton", "method": "Tap"}]}]}]})";

// The waits in the tests are derived from these times: a load answers after 1 s, the video network
// needs 0.5 s more to start, an interstitial can be closed after 2 s and a video lasts 5 s. The
// fixed seed makes the random fills repeat from run to run.
SimulatedAdSettings Settings(float fill = 1, float failure = 0, bool show = true) {
    SimulatedAdSettings s;
    s.eventThreadHeadless = true;  // as in a window: the network's own thread
    s.fillRate = fill;
    s.failureRate = failure;
    s.showAds = show;
    s.latency = 1;
    s.initLatency = 0.5f;
    s.closeAfter = 2;
    s.rewardedSeconds = 5;
    s.seed = 7;
    return s;
}

// Steps frames until `pred` holds.
template <class F>
bool StepUntil(Harness& h, F pred) {
    // Game time moves with the frames and not with the clock, so without the sleep all 4000 frames
    // could pass before the network's thread got to run.
    for (int i = 0; i < 4000 && !pred(); ++i) {
        h.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so that an event arriving with the last frame still counts and running out
    // of frames gives false.
    return pred();
}

// Shared between the test and the network's thread, hence the atomics. Build it on the main
// thread, since that is the thread it remembers. offMainThread starts true and a single call on
// the main thread clears it for good, so it means something only after an event has come in.
struct Events {
    std::atomic<int> closed{0}, earned{0};
    std::atomic<bool> offMainThread{true};
    std::thread::id main = std::this_thread::get_id();
    void Note() {
        if (std::this_thread::get_id() == main) offMainThread = false;
    }
};

TEST(SimulatedAdmob, LoadsFillAfterTheLatencyUnlessNoFillErrorOrNoAds) {
    struct Case {
        float fill, failure;
        bool show, loaded;
    };
    // One case that loads, then one for each reason not to: no fill, an error although the fill
    // rate is 1, and ads switched off.
    for (const Case& c : {Case{1, 0, true, true}, Case{0, 0, true, false}, Case{1, 1, true, false},
                          Case{1, 0, false, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "fill " << c.fill << " failure " << c.failure << " show " << c.show);
        Harness h;
        sw::ads::SimAdmobClient client(Settings(c.fill, c.failure, c.show));
        auto inter = client.CreateInterstitial("i");
        auto rewarded = client.CreateRewarded("r");
        inter->LoadAd({});
        rewarded->LoadAd({});
        // The two runs stand on either side of the 1 s latency: nothing at 0.9 s, the answer at
        // 1.1 s.
        h.Run(0.9f);
        EXPECT_FALSE(inter->IsLoaded());
        h.Run(0.2f);
        EXPECT_EQ(inter->IsLoaded(), c.loaded);
        EXPECT_EQ(rewarded->IsLoaded(), c.loaded);
    }
    // A fill rate between: some loads fill, some don't.
    Harness h;
    // A single client serves all 200 loads, so they draw on one random sequence; a new client for
    // each load would start again from the same seed.
    sw::ads::SimAdmobClient client(Settings(0.5f));
    int filled = 0;
    for (int i = 0; i < 200; ++i) {
        auto inter = client.CreateInterstitial("i");
        inter->LoadAd({});
        h.Run(1.05f);
        filled += inter->IsLoaded();
    }
    // About 100 of 200 are expected, with a standard deviation near 7. Bounds 40 away leave room
    // for another seed, yet still catch a rate that is ignored.
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST(SimulatedAdmob, AnInterstitialCoversTheGameUntilItsCloseButtonIsTapped) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kGameButton));
    auto* counter = h.Find("GameButton")->GetComponent<adsTapCounter>();
    sw::ads::SimAdmobClient client(Settings());
    auto inter = client.CreateInterstitial("i");
    Events ev;
    inter->OnAdClosed.Subscribe([&](const void*, const sw::ads::AdEventArgs&) {
        ev.Note();
        ++ev.closed;
    });
    inter->Show();
    EXPECT_EQ(h.Find("AdInterstitial"), nullptr) << "nothing to show before a load";
    inter->LoadAd({});
    h.Run(1.1f);
    inter->Show();
    ASSERT_NE(h.Find("AdInterstitial"), nullptr);
    // Showing spends the load at once, while the ad is still on screen, so another show needs
    // another LoadAd.
    EXPECT_FALSE(inter->IsLoaded());
    // The game's clock stands still under the ad, yet the close button below appears after 2 s, so
    // the ad's own countdown must not depend on the time scale.
    EXPECT_EQ(h.engine().timeScale(), 0.0f);
    EXPECT_TRUE(h.engine().inputCaptured());
    EXPECT_EQ(h.Find("AdClose"), nullptr) << "not closable yet";
    ASSERT_NE(h.Find("AdCountdown"), nullptr);

    // Presses go to the ad, never to the game behind it, and polling sees nothing.
    h.PointerAt({7.2f, 4.4f, 0}, true);
    // The pointer is down during this frame, so a false from GetMouseButton means that the ad
    // hides the press from polling code too, not just from the game's colliders.
    h.Frames(1);
    EXPECT_FALSE(sw::Input::GetMouseButton());
    h.PointerAt({7.2f, 4.4f, 0}, false);
    h.Frames(1);
    EXPECT_EQ(counter->taps, 0);

    h.Run(2);
    ASSERT_NE(h.Find("AdClose"), nullptr) << "closable after 2 s";
    h.TapObject("AdClose");
    EXPECT_EQ(h.Find("AdInterstitial"), nullptr);
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    EXPECT_FALSE(h.engine().inputCaptured());
    // The close is raised on the network's thread, so it may arrive after the tap has returned.
    // Waiting for the count also makes sure that offMainThread has been put to the test before it
    // is read.
    ASSERT_TRUE(StepUntil(h, [&] { return ev.closed.load() == 1; }));
    EXPECT_TRUE(ev.offMainThread) << "the first network raises its events on a thread of its own";
    // The very point that was pressed under the ad. That it counts now proves the earlier zero
    // came from the cover and not from a press that missed the button.
    h.Tap({7.2f, 4.4f, 0});
    EXPECT_EQ(counter->taps, 1) << "the game takes input again";

    // Destroyed after the close, the same object loads and shows again.
    inter->Destroy();
    inter->LoadAd({});
    h.Run(1.1f);
    EXPECT_TRUE(inter->IsLoaded());
}

TEST(SimulatedAdmob, TheBackKeyClosesAFullScreenAdOnceClosableAndNothingElse) {
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        Harness h;
        ASSERT_TRUE(
            h.LoadText(R"({"objects": [{"name": "Game", "components": [{"type": "adsBackCounter"}]}]})"));
        auto* game = h.Find("Game")->GetComponent<adsBackCounter>();
        sw::ads::SimAdmobClient client(Settings());
        auto inter = client.CreateInterstitial("i");
        auto video = client.CreateRewarded("r");
        // Both ads are loaded in both rounds, so the rounds differ just in which one is shown.
        inter->LoadAd({});
        video->LoadAd({});
        h.Run(1.1f);
        const char* root = rewarded ? "AdRewarded" : "AdInterstitial";
        if (rewarded)
            video->Show();
        else
            inter->Show();
        ASSERT_NE(h.Find(root), nullptr);
        // An interstitial ignores the back key until its close button is due, so it gets one key
        // too early and then the 2 s wait. A video can be closed from the start and skips this.
        if (!rewarded) {
            h.BackKey();  // the close button does not show yet
            EXPECT_NE(h.Find(root), nullptr);
            h.Run(2);
        }
        h.BackKey();
        EXPECT_EQ(h.Find(root), nullptr) << "closed by the back key";
        EXPECT_EQ(h.engine().timeScale(), 1.0f);
        // Two further frames give a key release that outlived the ad the chance to show up in the
        // game's polling.
        h.Frames(2);
        EXPECT_EQ(game->backs, 0) << "the game never saw a back key meant for the ad";
        // The control for the zero above: with no ad up, the same key does reach the counter.
        h.BackKey();
        EXPECT_EQ(game->backs, 1) << "the back key is the game's again";
    }
}

// Remembers what the engine asked of the sound device.
struct MuteRecorder : sw::Backend {
    // Keeps the calls in order, so a repeated or needless one shows up as well as a missing one.
    std::vector<bool> calls;
    void SetMuted(bool m) override { calls.push_back(m); }
};

TEST(SimulatedAdmob, TheGameIsMutedWhileAnAdCoversItAndOnlyThen) {
    auto backend = std::make_unique<MuteRecorder>();
    // The engine takes ownership of the backend below. This pointer stays good as long as the
    // engine lives, which is to the end of the test.
    MuteRecorder* rec = backend.get();
    sw::EngineConfig cfg;
    cfg.headless = true;
    cfg.logToStdout = false;
    cfg.assetsDir = SW_ASSETS_DIR;
    sw::Engine engine(cfg, std::move(backend));
    sw::ads::SimAdmobClient client(Settings());
    auto video = client.CreateRewarded("r");
    video->LoadAd({});
    // 70 frames are about 1.17 s, enough for the 1 s latency.
    for (int i = 0; i < 70; ++i) engine.Step();
    ASSERT_TRUE(video->IsLoaded());
    // Loading alone must not touch the sound, not even with a needless unmute.
    EXPECT_TRUE(rec->calls.empty());
    video->Show();
    EXPECT_EQ(rec->calls, std::vector<bool>{true});
    EXPECT_TRUE(sw::ads::AdScreenCover::active());
    // There is no harness here to tap with, so the ad is closed through its own control.
    engine.FindObject("AdRewarded")->GetComponent<sw::ads::AdOverlayControl>()->Close();
    // The whole list is compared: one mute and one unmute, in that order, and nothing else.
    EXPECT_EQ(rec->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(sw::ads::AdScreenCover::active());
}

TEST(SimulatedAdmob, AnInterstitialCanAlwaysBeClosedWithinFiveSeconds) {
    Harness h;
    SimulatedAdSettings s = Settings();
    // Asks for far more than the limit: the button must come at 5 s and not at 20 s. The runs
    // below check at 4.9 s and at 5.05 s.
    s.closeAfter = 20;
    s.latency = 0;
    sw::ads::SimAdmobClient client(s);
    auto inter = client.CreateInterstitial("i");
    inter->LoadAd({});
    // With no latency, one frame is enough for the load to be answered.
    h.Frames(1);
    inter->Show();
    h.Run(4.9f);
    EXPECT_EQ(h.Find("AdClose"), nullptr);
    h.Run(0.15f);
    EXPECT_NE(h.Find("AdClose"), nullptr);
}

TEST(SimulatedAdmob, ARewardedVideoGrantsOnceAndOnlyWhenWatchedToTheEnd) {
    // One close after the 5 s video has ended and one in the middle of it.
    for (float closeAt : {6.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "closed after " << closeAt << " s of a 5 s video");
        Harness h;
        sw::ads::SimAdmobClient client(Settings());
        auto video = client.CreateRewarded("r");
        Events ev;
        std::atomic<int> closedAfterEarned{0};
        video->OnUserEarnedReward.Subscribe([&](const void*, const sw::ads::Reward&) {
            ev.Note();
            ++ev.earned;
        });
        video->OnAdClosed.Subscribe([&](const void*, const sw::ads::AdEventArgs&) {
            // Stores how many rewards had come by the time of the close. Had the close overtaken
            // the reward, this would hold 0 where 1 is expected, even if the final count were
            // right.
            closedAfterEarned = ev.earned.load();
            ++ev.closed;
        });
        video->LoadAd({});
        h.Run(1.1f);
        video->Show();
        ASSERT_NE(h.Find("AdRewarded"), nullptr);
        auto* label = h.Find("AdCountdown")->GetComponent<sw::TextLabel>();
        EXPECT_EQ(label->text, "Reward in 5");
        ASSERT_NE(h.Find("AdClose"), nullptr) << "a video can be closed at any time";
        h.Run(closeAt);
        // Closing at 6 s finds the video over; at 2 s, 5 - 2 = 3 s are left. The label belongs to
        // the ad, so it is read before the tap removes it.
        EXPECT_EQ(label->text, closeAt >= 5 ? "Reward earned" : "Reward in 3");
        h.TapObject("AdClose");
        EXPECT_EQ(h.Find("AdRewarded"), nullptr);
        // The close is the last event of a show, so once it is in, the reward count is final. That
        // is what makes a count of 0 meaningful for the video closed early.
        ASSERT_TRUE(StepUntil(h, [&] { return ev.closed.load() == 1; }));
        int expected = closeAt >= 5 ? 1 : 0;
        EXPECT_EQ(ev.earned.load(), expected);
        EXPECT_EQ(closedAfterEarned.load(), expected) << "the reward comes before the close";
        // Here the reward handler alone calls Note(). Without a reward the flag would still hold
        // its starting value and prove nothing.
        if (expected) EXPECT_TRUE(ev.offMainThread);
        // Spent: showing again without a load shows nothing and grants nothing.
        video->Show();
        // Longer than the 5 s video, so a show that started by mistake would have had time to
        // grant.
        h.Run(6);
        EXPECT_EQ(h.Find("AdRewarded"), nullptr);
        EXPECT_EQ(ev.earned.load(), expected);
    }
}

TEST(SimulatedAdmob, EventsReachTheGameInTheFrameTheyHappenOnEitherLane) {
    // Headless runs raise on the main thread, a window on the network's thread; either way the
    // adapter's hand-over (RunOnMainThread) runs in the frame of the event, never later, so a
    // seed gives one run and a windowed recording replays headless line for line.
    for (bool ownThread : {false, true}) {
        SCOPED_TRACE(ownThread ? "the network's thread" : "headless: the main thread");
        Harness h;
        SimulatedAdSettings s = Settings();
        s.eventThreadHeadless = ownThread;
        sw::ads::SimAdmobClient client(s);
        auto video = client.CreateRewarded("r");
        const std::thread::id main = std::this_thread::get_id();
        std::atomic<int> raisedOffMain{0}, raised{0};
        int earnedFrame = -1, closedFrame = -1;
        // Plays the part of an adapter: it may run on either thread, so it touches just the
        // atomics itself and leaves the frame count to a callback on the main thread. The frame
        // pointer is copied into that callback because it runs after this call's own parameter may
        // be gone.
        auto handOver = [&](int* frame) {
            ++raised;
            if (std::this_thread::get_id() != main) ++raisedOffMain;
            client.RunOnMainThread([&h, frame] { *frame = h.engine().frameCount(); });
        };
        video->OnUserEarnedReward.Subscribe(
            [&](const void*, const sw::ads::Reward&) { handOver(&earnedFrame); });
        video->OnAdClosed.Subscribe(
            [&](const void*, const sw::ads::AdEventArgs&) { handOver(&closedFrame); });
        video->LoadAd({});
        h.Run(1.1f);
        video->Show();
        auto* label = h.Find("AdCountdown")->GetComponent<sw::TextLabel>();
        int watchedFrame = -1;
        // One frame at a time, to catch the exact frame in which the video ends. The limit of 400
        // frames is about 6.7 s, beyond the 5 s that the video takes.
        for (int i = 0; i < 400 && watchedFrame < 0; ++i) {
            h.Frames(1);
            if (label->text == "Reward earned") watchedFrame = h.engine().frameCount();
        }
        ASSERT_GT(watchedFrame, 0);
        // Compared without waiting: a hand-over that slipped by a single frame would leave -1 or a
        // later number here.
        EXPECT_EQ(earnedFrame, watchedFrame);
        // Copied now, because the button is gone by the time the pointer is released.
        const sw::Vec3 close = h.Find("AdClose")->position();
        int goneFrame = -1;
        // Press and release are stepped by hand instead of with TapObject, so that the frame in
        // which the ad vanishes can be noted, whichever of the two it is.
        for (bool held : {true, false}) {
            h.PointerAt(close, held);
            h.Frames(1);
            if (goneFrame < 0 && !h.Find("AdRewarded")) goneFrame = h.engine().frameCount();
        }
        ASSERT_GT(goneFrame, 0);
        EXPECT_EQ(closedFrame, goneFrame);
        // One reward and one close. The count below then tells that both came on the lane this
        // round asked for.
        EXPECT_EQ(raised.load(), 2);
        EXPECT_EQ(raisedOffMain.load(), ownThread ? 2 : 0);
    }
}

TEST(SimulatedAdmob, BannersDrawAtTheirAnchorsAndHideAndShow) {
    using sw::ads::AdPosition;
    using sw::ads::AdSize;
    struct Case {
        AdPosition pos;
        AdSize size;
        float x, y;
    };
    // Positions are world coordinates of the banner's centre, mirrored between top and bottom and
    // between left and right. A plain banner at TopLeft sits at x -6, while a smart banner with
    // the same anchor stays centred at x 0.
    const Case cases[] = {
        {AdPosition::Top, AdSize::Banner, 0, 4.6875f},
        {AdPosition::Bottom, AdSize::Banner, 0, -4.6875f},
        {AdPosition::TopLeft, AdSize::Banner, -6, 4.6875f},
        {AdPosition::BottomRight, AdSize::Banner, 6, -4.6875f},
        {AdPosition::Center, AdSize::Banner, 0, 0},
        {AdPosition::TopLeft, AdSize::SmartBanner, 0, 4.6875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sw::ads::ToString(c.pos));
        Harness h;
        sw::ads::SimAdmobClient client(Settings());
        auto banner = client.CreateBanner("b", c.size, c.pos);
        banner->LoadAd({});
        h.Run(0.5f);
        EXPECT_EQ(h.Find("AdBanner1"), nullptr) << "drawn once loaded";
        h.Run(0.6f);
        sw::SceneObject* o = h.Find("AdBanner1");
        ASSERT_NE(o, nullptr);
        EXPECT_NEAR(o->position().x, c.x, 1e-3);
        EXPECT_NEAR(o->position().y, c.y, 1e-3);
        // Hiding and showing take effect at once, with no frame between, and the banner comes back
        // without another load.
        banner->Hide();
        EXPECT_EQ(h.Find("AdBanner1"), nullptr);
        banner->Show();
        EXPECT_NE(h.Find("AdBanner1"), nullptr);
        // An empty scene replaces the current one, so a banner that belonged to the scene would
        // disappear with it.
        ASSERT_TRUE(h.LoadText(R"({"objects": []})", "next"));
        EXPECT_NE(h.Find("AdBanner1"), nullptr) << "banners stay across scene loads";
    }
    Harness h;
    sw::ads::SimAdmobClient client(Settings(1, 0, false));
    client.CreateBanner("b", AdSize::Banner, AdPosition::Top)->LoadAd({});
    h.Run(2);
    EXPECT_EQ(h.Find("AdBanner1"), nullptr) << "no ads: no banner";
}

// Records every call of the video network and the thread it came on.
struct VideoListener : sw::ads::VideoAdsLoadListener, sw::ads::VideoAdsShowListener {
    // Plain members with no lock, which suits a network that calls back on the main thread.
    // offMain stays set after a single call from elsewhere, so one look at the end of a test
    // covers all the calls before it.
    std::vector<std::string> calls;
    bool offMain = false;
    std::thread::id main = std::this_thread::get_id();
    void Note(std::string s) {
        if (std::this_thread::get_id() != main) offMain = true;
        calls.push_back(std::move(s));
    }
    void OnLoadComplete(const std::string& p) override { Note("loaded " + p); }
    // Keeps the placement and drops the error and its message, so the tests check that a load
    // failed and not why.
    void OnLoadFailed(const std::string& p, sw::ads::VideoAdsLoadError, const std::string&) override {
        Note("load failed " + p);
    }
    void OnShowFailed(const std::string& p, sw::ads::VideoAdsShowError, const std::string&) override {
        Note("show failed " + p);
    }
    void OnShowStarted(const std::string& p) override { Note("started " + p); }
    void OnShowClicked(const std::string& p) override { Note("clicked " + p); }
    // The end state goes into the text, so a skipped show and a completed one compare as
    // different.
    void OnShowComplete(const std::string& p, sw::ads::ShowCompletionState s) override {
        Note(std::string("complete ") + p + " " + sw::ads::ToString(s));
    }
};

TEST(SimulatedVideo, CallsBackOnTheMainThreadOnceReadyAndReportsHowAShowEnded) {
    Harness h;
    sw::ads::SimVideoAdsClient client(Settings());
    VideoListener l;
    client.Load("Rewarded_Android", &l);
    h.Frames(2);
    EXPECT_EQ(l.calls, std::vector<std::string>{"load failed Rewarded_Android"}) << "not initialised";
    l.calls.clear();
    client.Initialize("5012345", true);
    client.Load("Rewarded_Android", &l);
    client.Load("Interstitial_Android", &l);
    // The loads are asked for before the network is ready: 0.5 s to start plus 1 s latency makes
    // 1.5 s. Nothing may come by 1.4 s, and both answers must be in by 1.6 s, in the order asked.
    h.Run(1.4f);
    EXPECT_TRUE(l.calls.empty()) << "loads wait for the network to be ready, then take the latency";
    h.Run(0.2f);
    EXPECT_EQ(l.calls, (std::vector<std::string>{"loaded Rewarded_Android", "loaded Interstitial_Android"}));

    // A rewarded video closed early is skipped; watched to the end it is completed.
    for (bool watch : {false, true}) {
        l.calls.clear();
        // The first round uses the load made above and spends it, so the second needs its own. Its
        // "loaded" call is cleared to leave just the show's calls to compare.
        if (watch) {
            client.Load("Rewarded_Android", &l);
            h.Run(1.1f);
            l.calls.clear();
        }
        client.Show("Rewarded_Android", &l);
        h.Frames(1);
        // 5.1 s is just past the end of the 5 s video, and 1 s is well before it.
        h.Run(watch ? 5.1f : 1.0f);
        h.TapObject("AdClose");
        h.Frames(1);
        EXPECT_EQ(l.calls, (std::vector<std::string>{"started Rewarded_Android",
                                                     std::string("complete Rewarded_Android ") +
                                                         (watch ? "COMPLETED" : "SKIPPED")}));
    }
    // A spent placement fails to show.
    l.calls.clear();
    client.Show("Rewarded_Android", &l);
    h.Frames(1);
    EXPECT_EQ(l.calls, std::vector<std::string>{"show failed Rewarded_Android"});
    // Checked last, so it covers the load, show and failure calls of the whole test.
    EXPECT_FALSE(l.offMain);
}

// Two loads of one placement in flight (a second failed show before the first reload came
// back): each is answered once, in the order asked, so the newest answer decides.
TEST(SimulatedVideo, EveryLoadIsAnsweredOnceEvenWhenANewerOneOvertakesIt) {
    for (float fill : {1.0f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "fill " << fill);
        Harness h;
        sw::ads::SimVideoAdsClient client(Settings(fill));
        VideoListener l;
        client.Initialize("5012345", true);
        client.Load("Rewarded_Android", &l);  // waits for the network to be ready
        h.Run(1.0f);
        // The first load is answered at 0.5 + 1 = 1.5 s. This one is asked for at 1 s and answered
        // at 2 s, so for half a second both are in flight. The run ends at 2.1 s, with all the
        // answers in.
        client.Load("Rewarded_Android", &l);
        client.Load("Interstitial_Android", &l);
        h.Run(1.1f);
        const std::string answer = fill > 0 ? "loaded " : "load failed ";
        EXPECT_EQ(l.calls, (std::vector<std::string>{answer + "Rewarded_Android", answer + "Rewarded_Android",
                                                     answer + "Interstitial_Android"}));
        EXPECT_EQ(client.loaded("Rewarded_Android"), fill > 0);
        // Counted per placement: the interstitial's load does not add to it.
        EXPECT_EQ(client.loadsRequested("Rewarded_Android"), 2);
    }
}

TEST(SimulatedVideo, AShownInterstitialIsLoadedAgainOnceClosedAndShowsAgain) {
    swtest::AdsTestClients clients(swtest::AdsTestClients::Kind::Simulated);
    // These settings give the waits below their meaning: 0.5 s to start and 1 s of latency put the
    // first loads within the 1.6 s run.
    SimulatedAdSettings::SetFromContent(Settings());
    Harness h;
    ASSERT_TRUE(h.LoadText(R"({"objects": [{"name": "ZentaAds", "components": [{"type": "ZentaAds"}]}]})"));
    h.Run(1.6f);
    ASSERT_TRUE(h.Logged("Inters Zenta Loaded True"));
    ASSERT_TRUE(h.Logged("Rewarded Zenta Loaded True"));
    // The second round has no load of its own. It can show just because closing the ad in the
    // first round asked for one.
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(testing::Message() << "show " << show);
        // Emptied in both rounds, so that the count at the end covers the reload of this round
        // alone.
        h.engine().ClearLog();
        ZentaAds::instance->ShowZentaAd();
        EXPECT_FALSE(ZentaAds::instance->zentainterstitialLoaded) << "spent once its show is asked for";
        h.Frames(1);
        ASSERT_NE(h.Find("AdInterstitial"), nullptr);
        h.Run(2.1f);
        h.TapObject("AdClose");
        // Time for the end of the show to be reported and for the new load to be asked for; the
        // 1.1 s after that outlasts its latency.
        h.Frames(2);
        EXPECT_EQ(h.Find("AdInterstitial"), nullptr);
        h.Run(1.1f);
        EXPECT_EQ(h.CountLogged("Inters Zenta Loaded True"), 1) << "closing it asked for a new load";
        EXPECT_TRUE(ZentaAds::instance->zentainterstitialLoaded);
    }
}

}  // namespace
