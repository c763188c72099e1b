// Step 3 on its real scene: the colour popup and its locks, the unlock through the real ad
// facade and the simulated networks, the two pours into the machine, levers, dials and the
// celebration; and the unlock as the real program plays it, across two launches.
#include "steps/scene3.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdCalls.h"
#include "core/GameManager.h"
#include "interaction/DragScene3.h"
#include "interaction/LoopRotateFast.h"
#include "platform/FolderContent.h"
#include "platform/ImageDecode.h"
#include "platform/PrefStore.h"
#include "platform/components/Animator.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextLabel.h"
#include "platform/tween/HashTween.h"
#include "support/AppRun.h"
#include "support/DoneOnTime.h"
#include "support/Harness.h"
#include "support/StepTest.h"

namespace {

using swtest::Harness;
using swtest::HarnessOptions;
using swtest::Played;

// The stand comes from the step's own constant, while the inlets are typed in.
// TwoPoursThroughTheTwoInletsInTurn compares a snapped bottle with them by exact equality, so they
// must match the scene's inlet positions to the last digit. kNowhere lies outside both inlets.
const sw::Vec3 kStand = scene3::kBottleOut;
const sw::Vec3 kInlet1{-0.6f, 2.35f, 0};
const sw::Vec3 kInlet2{4.0f, 2.35f, 0};
const sw::Vec3 kNowhere{-2.0f, 0.5f, 0};

// Scene objects and preference keys of a family share a prefix and count from 1, so Name("Lock",
// 3) is "Lock3" and Name("ID", 3) is the key that opens it.
std::string Name(const std::string& prefix, int n) {
    return prefix + std::to_string(n);
}

// The memory size picks the route to a reward. With 1024 the tap on a locked colour is rewarded at
// once and no video shows; with 4096 the reward has to be earned by watching one.
HarnessOptions Memory(int mb) {
    HarnessOptions o;
    o.memoryMb = mb;
    return o;
}

// The real scene with the given preferences stored before it loads; the popup is open.
class Step3 {
public:
    // The order matters: state is reset first, then preferences are stored, then the scene loads,
    // because the step decides its lock overlays from the stored values at start. The 1.6 s cover
    // the popup's 0.5 s wait and 1 s growth with a little to spare. EXPECT is used for the load
    // because gtest's ASSERT macros return from the function, which a constructor does not allow.
    explicit Step3(int memoryMb = 4096, const std::map<std::string, int>& prefs = {}) : h(Memory(memoryMb)) {
        swtest::FreshGameState();
        for (auto& [k, v] : prefs) sw::App::SetPref(k, v);
        EXPECT_TRUE(h.Load("scene3"));
        h.Run(1.6f);
    }
    // Searches inactive objects too, since the tests ask about a closed popup and a closed inlet,
    // which an ordinary search does not find. The helpers below use the result unchecked, so a
    // name must exist in the scene.
    sw::SceneObject* Find(const std::string& n) { return h.engine().FindObjectIncludingInactive(n); }
    float Alpha(const std::string& n) { return sw::GetSpriteColor(Find(n)).a; }
    sw::Color Colour(const std::string& n) { return sw::GetSpriteColor(Find(n)); }
    bool On(const std::string& n) { return sw::IsButtonInteractable(Find(n)); }
    std::string Sprite(const std::string& n) { return Find(n)->GetComponent<sw::SpriteRenderer>()->sprite; }
    // Resolved anew on each call from ColorSelect, which also changes when a locked colour is
    // tapped. Ask for the bottle after the tap that settles the colour, not before it.
    sw::SceneObject* Bottle() { return Find(Name("Bottle", GameManager::Instance().ColorSelect)); }

    // Colour chosen and dial 1 turned: the bottle stands ready for its first pour.
    void ChooseAndSendOut(int colour) {
        // The wait covers the popup's 0.5 s pause and 1 s shrink, after which dial 1 is on. The
        // 4.5 s limit below covers the 3 s wait and 1 s move of the bottle. A failed ASSERT leaves
        // only this helper, so the calling test goes on.
        h.TapObject(Name("color", colour));
        h.Run(1.6f);
        ASSERT_TRUE(On("Gol1"));
        h.TapObject("Gol1");
        ASSERT_TRUE(h.RunUntil([&] { return Bottle()->GetComponent<DragScene3>() != nullptr; }, 4.5f));
        h.Frames(1);  // the drag component starts
    }
    // Carries the bottle onto the inlet and waits until the pour is over and the step goes on.
    bool Pour(sw::Vec3 inlet) {
        // The step removes the drag component when an inlet accepts the bottle, so a missing
        // component is the sign of a take-over.
        bool taken = swtest::CarryUntilTaken(h, Bottle(), inlet,
                                             [&] { return !Bottle()->GetComponent<DragScene3>(); });
        // Runs whether or not the bottle was taken, so the caller must check the result before
        // relying on the next state.
        h.Run(4.0f);
        return taken;
    }
    void SecondBottleReady() {
        // From the take-over the bottle needs 0.2 + 1 + 1 s to slide and tilt, 1.5 + 1 s to right
        // itself and 3 + 1 s to come out again, 8.7 s in all. After the 4 s spent in Pour about
        // 4.7 s remain, which the 5 s limit just covers.
        ASSERT_TRUE(h.RunUntil([&] { return Bottle()->GetComponent<DragScene3>() != nullptr; }, 5));
        h.Frames(1);
    }

    // Each Step3 owns its harness, so a loop that builds one per case gets a newly loaded scene
    // every time.
    Harness h;
};

// ---------------------------------------------------------------- start and locks

TEST(Scene3Start, EverythingIsOffWhileThePopupGrowsThenOnlyTheColoursComeOn) {
    swtest::FreshGameState();
    // A leftover count is planted so that the check for 0 below proves that the step resets it on
    // start, rather than finding it at 0 by luck.
    GameManager::Instance().BottleDrag = 7;
    Harness h;
    ASSERT_TRUE(h.Load("scene3"));
    std::vector<std::string> buttons{"NextBtn", "Gol1", "Gol2", "Gol3", "LiverUp1", "LiverUp2"};
    for (int n = 1; n <= 6; ++n) buttons.push_back(Name("color", n));
    for (auto& b : buttons) EXPECT_FALSE(sw::IsButtonInteractable(h.Find(b))) << b;
    EXPECT_EQ(GameManager::Instance().BottleDrag, 0);
    EXPECT_EQ(Played(h.engine(), "EndP1"), 1);
    // The two runs bracket the end of the growth at 1.5 s: at 1.45 s the colours must still be
    // off, at 1.55 s they must be on.
    h.Run(1.45f);
    EXPECT_FALSE(sw::IsButtonInteractable(h.Find("color1"))) << "0.5 s wait and 1 s growth";
    h.Run(0.1f);
    EXPECT_FLOAT_EQ(h.Find("PopUp")->localScale().x, 1);
    // rfind with position 0 can match only at the start, so the comparison is true for color1 to
    // color6 and false for the other six buttons, which must stay off.
    for (auto& b : buttons) EXPECT_EQ(sw::IsButtonInteractable(h.Find(b)), b.rfind("color", 0) == 0) << b;
    // FindObject skips inactive objects, so finding nothing here means closed, not absent from the
    // scene.
    EXPECT_FALSE(h.engine().FindObject("MachineCollider1")) << "both inlets start closed";
    EXPECT_FALSE(h.engine().FindObject("MachineCollider2"));
}

// What the stored preferences make of the locks, and what one tap on a colour then does.
TEST(Scene3Locks, StoredValuesDecideTheOverlaysAndWhetherATapChoosesOrAsksForAVideo) {
    // One row is a set of stored preferences, the overlays they lift, one colour to tap, and
    // whether that tap takes the colour or leaves it locked and asks for a video.
    struct Case {
        const char* what;
        std::map<std::string, int> prefs;
        std::set<int> open;  // overlays that show `off` at start
        int tap;
        bool chosen;
    };
    // Only the exact value 2 opens a lock: 1 and 5 both leave it shut. Colour 1 is free whatever
    // is stored, as the last row shows with ID1 at 0.
    const Case cases[] = {
        {"fresh install, colour 1", {}, {}, 1, true},
        {"fresh install, colour 2", {}, {}, 2, false},
        {"colour 3 bought", {{"ID3", 2}}, {3}, 3, true},
        {"colour 3 stored as 1", {{"ID3", 1}}, {}, 3, false},
        {"4 bought, 6 odd value", {{"ID4", 2}, {"ID6", 5}}, {4}, 6, false},
        {"colour 1 has no key", {{"ID1", 0}, {"ID2", 2}}, {2}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Step3 s(4096, c.prefs);
        scene3* step = scene3::instance;
        ASSERT_NE(step, nullptr);
        // Five overlays serve six colours because colour 1 has none. The overlay of colour n sits
        // at index n - 2, so Lock2 is entry 0 and Lock6 is entry 4.
        ASSERT_EQ(step->lockImages.size(), 5u);
        for (int n = 2; n <= 6; ++n) {
            ASSERT_EQ(step->lockImages[std::size_t(n - 2)], s.Find(Name("Lock", n)));
            sw::Color want = c.open.count(n) ? step->off : sw::Color{1, 1, 1, 1};
            EXPECT_EQ(s.Colour(Name("Lock", n)), want) << "Lock" << n;
        }
        EXPECT_EQ(s.Find("color1")->childCount(), 0) << "colour 1 has no lock";
        s.h.TapObject(Name("color", c.tap));
        // Both numbers follow the tap even when the colour is locked. They record which colour a
        // later reward has to open, so they do not by themselves mean that a colour was chosen.
        EXPECT_EQ(GameManager::Instance().ColorSelect, c.tap);
        EXPECT_EQ(step->slimeID, c.tap);
        EXPECT_EQ(AdCalls::instance->pendingReward(), c.chosen ? "" : "UnlockSlime");
        // A tap on a locked colour must leave the slimes as the scene has them, in colour 1. With
        // colour 3 locked the expected path ends in SlimeColor1.svg, with colour 3 bought it ends
        // in SlimeColor3.svg.
        std::string slime = "resources/SlimeColor/SlimeColor" + std::to_string(c.chosen ? c.tap : 1) + ".svg";
        EXPECT_EQ(s.Sprite("Slime1"), slime);
        EXPECT_EQ(s.Sprite("Slime2"), slime);
        // Long enough for the popup to shrink away after a choice, so a popup that is still active
        // afterwards was never told to close. From here on each expectation has two sides: the
        // step moved on to dial 1, or the popup still waits for a colour.
        s.h.Run(1.6f);
        EXPECT_EQ(s.Find("PopUp")->activeSelf(), !c.chosen);
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(s.On(Name("color", n)), !c.chosen) << n;
        EXPECT_EQ(s.On("Gol1"), c.chosen);
        EXPECT_EQ(s.Alpha("Arrow1"), c.chosen ? 1.0f : 0.0f);
        EXPECT_EQ(Played(s.h.engine(), "TaskSound5"), c.chosen ? 1 : 0);
        EXPECT_EQ(Played(s.h.engine(), "ShineP1"), c.chosen ? 1 : 0);
    }
}

// Every colour is stored as bought, so a single tap chooses it and sets the sprite path.
TEST(Scene3Locks, EverySlimeColourIsARealResourceLoadedByPath) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        Step3 s(1024, {{Name("ID", n), 2}});
        s.h.TapObject(Name("color", n));
        std::string want = "resources/SlimeColor/SlimeColor" + std::to_string(n) + ".svg";
        EXPECT_EQ(s.Sprite("Slime1"), want);
        EXPECT_EQ(s.Sprite("Slime2"), want);
        // The sprite field only holds a path, and comparing it would succeed even with no such
        // file. This looks the path up in the real assets folder, so a missing or renamed picture
        // is caught.
        EXPECT_TRUE(sw::FolderContent(SW_ASSETS_DIR).Exists(want));
        EXPECT_FALSE(s.h.engine().failed()) << s.h.engine().firstError();
    }
}

// A reward lifts only the overlay of the colour tapped last, at once, and chooses nothing.
TEST(Scene3Locks, ARewardWhileThePopupIsOpenLiftsOnlyThatOverlay) {
    // Starts at 2 because colour 1 has no lock to lift.
    for (int k = 2; k <= 6; ++k) {
        SCOPED_TRACE(k);
        Step3 s(1024);  // a small device: the reward comes at once
        s.h.TapObject(Name("color", k));
        // No time is run between the tap and this check: the reward is stored and the overlay
        // lifted within the tap itself.
        EXPECT_EQ(sw::App::GetPref(Name("ID", k)), 2);
        for (int n = 2; n <= 6; ++n) EXPECT_EQ(s.Alpha(Name("Lock", n)), n == k ? 0.0f : 1.0f) << n;
        // The popup needs 1.5 s to close, so after 2 s it would be gone if the reward had also
        // chosen the colour.
        s.h.Run(2);
        EXPECT_TRUE(s.Find("PopUp")->activeSelf());
        EXPECT_EQ(s.Sprite("Slime1"), "resources/SlimeColor/SlimeColor1.svg");
        EXPECT_FALSE(s.On("Gol1"));
        for (int n = 1; n <= 6; ++n) EXPECT_TRUE(s.On(Name("color", n)));
        // The second tap chooses it.
        s.h.TapObject(Name("color", k));
        s.h.Run(1.6f);
        EXPECT_FALSE(s.Find("PopUp")->activeSelf());
        EXPECT_EQ(s.Sprite("Slime2"), "resources/SlimeColor/SlimeColor" + std::to_string(k) + ".svg");
    }
}

// The stored value is moved back to 1, under which a fresh start would show the lock, and unlock
// is then called directly. An overlay that was lifted before must stay lifted.
TEST(Scene3Locks, UnlockNeverLocksAgain) {
    Step3 s(4096, {{"ID2", 2}});
    sw::App::SetPref("ID2", 1);
    scene3::instance->unlock();
    EXPECT_EQ(s.Alpha("Lock2"), 0.0f);
}

// The tap on locked colour 4 leaves 4 in ColorSelect and slimeID. The tap on colour 1 has to
// overwrite both, or the wrong bottle would come out.
TEST(Scene3Locks, ALockedFourThenOneRunsWithColourOne) {
    Step3 s;
    s.h.TapObject("color4");
    s.h.Run(0.5f);
    s.h.TapObject("color1");
    EXPECT_EQ(GameManager::Instance().ColorSelect, 1);
    EXPECT_EQ(scene3::instance->slimeID, 1);
    // The helper taps color1 once more right behind the tap above, and the run must still send out
    // Bottle1 alone.
    s.ChooseAndSendOut(1);
    EXPECT_EQ(s.Find("Bottle1")->position(), kStand);
    EXPECT_NE(s.Find("Bottle4")->position(), kStand);
    EXPECT_EQ(s.Find("Bottle4")->GetComponent<DragScene3>(), nullptr);
    // Colour 4 was asked for but no reward came, so its key must not be marked as bought.
    EXPECT_EQ(sw::App::GetPref("ID4"), 0);
}

// ---------------------------------------------------------------- the rewarded video

// The real facade and the simulated networks on a capable device: a video cut short unlocks
// nothing; one watched to the end lifts the overlay and the popup stays for the choice.
TEST(Scene3Video, OnlyAVideoWatchedToTheEndUnlocks) {
    // Both runs take the same path except for how long the video is watched, so any difference in
    // the results comes from the watching alone.
    for (bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "skipped");
        Step3 s(4096);
        s.h.Run(7);  // both networks have a rewarded video by now
        s.h.TapObject("color3");
        ASSERT_NE(s.h.engine().FindObject("AdRewarded"), nullptr) << "the video shows";
        EXPECT_EQ(s.h.engine().timeScale(), 0.0f) << "the game waits behind it";
        // It counts down on real time; the game's clock stands still meanwhile.
        auto label = [&] { return s.Find("AdCountdown")->GetComponent<sw::TextLabel>()->text; };
        if (watch) {
            // The wait is counted in frames, at most 480, since the game's clock does not move
            // behind the video. It ends as soon as the label announces the reward.
            for (int i = 0; i < 60 * 8 && label() != "Reward earned"; ++i) s.h.Frames(1);
            ASSERT_EQ(label(), "Reward earned");
        } else {
            // Closes the video after 60 frames, before the reward is earned.
            s.h.Frames(60);
        }
        s.h.TapObject("AdClose");
        // The network reports on a thread of its own: wait until the close has come through
        // (the adapter then loads the next video); an earned reward comes before it.
        for (int i = 0; i < 5000 && !s.h.Logged("At CreateAndLoadRewardedAd"); ++i) {
            // Frames alone can run much faster than real time, which would use up the tries before
            // the other thread gets its turn. The 1 ms sleep stretches 5000 tries to at least 5 s
            // of real time.
            s.h.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Needed for the skipped case above all: without proof that the close has come through,
        // the missing reward below could simply be a report still on its way.
        ASSERT_TRUE(s.h.Logged("At CreateAndLoadRewardedAd"));
        s.h.Run(0.5f);
        EXPECT_EQ(s.h.engine().FindObject("AdRewarded"), nullptr);
        EXPECT_EQ(s.h.Logged("givereward 2"), watch);
        EXPECT_EQ(sw::App::GetPref("ID3"), watch ? 2 : 0);
        EXPECT_EQ(s.Alpha("Lock3"), watch ? 0.0f : 1.0f);
        EXPECT_EQ(s.Alpha("Lock4"), 1.0f);
        EXPECT_TRUE(s.Find("PopUp")->activeSelf());
        EXPECT_TRUE(s.On("color3"));
        EXPECT_FALSE(s.On("Gol1"));
        // The same tap tells the two cases apart. After a full video it chooses the colour and the
        // popup closes; after a skipped one the colour is still locked and the popup stays.
        s.h.TapObject("color3");
        s.h.Run(1.6f);
        EXPECT_EQ(s.Find("PopUp")->activeSelf(), !watch) << "chosen only once unlocked";
    }
}

// ---------------------------------------------------------------- pours

TEST(Scene3Pour, TheDialSendsTheBottleOutAndTheFirstInletOpens) {
    Step3 s;
    s.h.TapObject("color1");
    s.h.Run(1.6f);
    sw::SceneObject* bottle = s.Find("Bottle1");
    // The bottle cannot be picked up while it waits. Its collider is switched on only when it
    // stands at the machine, together with the drag component.
    EXPECT_FALSE(bottle->GetComponent<sw::BoxCollider>()->enabled());
    s.h.TapObject("Gol1");
    EXPECT_FALSE(s.On("Gol1"));
    EXPECT_EQ(s.Alpha("Arrow1"), 0.0f);
    EXPECT_EQ(sw::HashTween::Count(s.Find("Gol1")), 1) << "the dial turns";
    // The bottle arrives 4 s after the tap. At 3.9 s nothing may be reported yet, and the 0.3 s
    // window that follows must contain the arrival.
    s.h.Run(3.9f);
    EXPECT_FALSE(s.h.Logged("Bottle Drag 1")) << "3 s wait and 1 s move";
    EXPECT_EQ(bottle->GetComponent<DragScene3>(), nullptr);
    ASSERT_TRUE(s.h.RunUntil([&] { return s.h.Logged("Bottle Drag 1"); }, 0.3f));
    EXPECT_EQ(bottle->position(), kStand);
    EXPECT_EQ(GameManager::Instance().BottleDrag, 1);
    EXPECT_NE(bottle->GetComponent<DragScene3>(), nullptr);
    EXPECT_TRUE(bottle->GetComponent<sw::BoxCollider>()->enabled());
    EXPECT_EQ(s.Alpha("Arrow2"), 1.0f);
    EXPECT_EQ(Played(s.h.engine(), "TaskSound7"), 1);
    EXPECT_EQ(Played(s.h.engine(), "Star2"), 1);
    // Only one inlet is open at a time, and this is what decides where the bottle can be poured.
    EXPECT_TRUE(s.Find("MachineCollider1")->activeSelf());
    EXPECT_FALSE(s.Find("MachineCollider2")->activeSelf());
}

// A drop anywhere but on the open inlet, in each pour: the bottle goes back to the stand with
// its sorting order, and the arrows swap back. The closed inlet takes nothing.
TEST(Scene3Pour, ADropOutsideTheOpenInletReturnsTheBottle) {
    struct Case {
        int pour;
        sw::Vec3 dropAt;
    };
    // The closed inlet changes with the pour: inlet 2 is still shut in the first, and inlet 1 is
    // shut again in the second. Each pour is also tried with a drop on empty ground.
    const Case cases[] = {{1, kNowhere}, {1, kInlet2}, {2, kNowhere}, {2, kInlet1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pour " << c.pour << " at " << c.dropAt.x);
        Step3 s;
        s.ChooseAndSendOut(1);
        s.h.engine().ClearLog();
        if (c.pour == 2) {
            ASSERT_TRUE(s.Pour(kInlet1));
            s.SecondBottleReady();
            // The first pour writes a collision line of its own. Clearing the log again lets the
            // count at the end cover only the drop under test.
            s.h.engine().ClearLog();
        }
        sw::SceneObject* bottle = s.Bottle();
        auto* drag = bottle->GetComponent<DragScene3>();
        ASSERT_NE(drag, nullptr);
        // The first drag starts from the bottle's resting order 20. A take-over skips the release
        // handling that would restore it, so the second drag begins at the held order 100 and must
        // return to that.
        int order = c.pour == 1 ? 20 : 100;
        EXPECT_EQ(drag->sortOrder, order) << "the second drag starts from the held order";
        std::string zoneArrow = c.pour == 1 ? "Arrow3" : "Arrow4", other = c.pour == 1 ? "Arrow4" : "Arrow3";
        int clicks = Played(s.h.engine(), "ClickSound");
        // Presses without moving first, so that the effects of picking the bottle up are seen
        // apart from those of dropping it: the bottle's arrow goes out, the open inlet's arrow
        // lights, the order rises and one click sounds.
        s.h.PointerAt(bottle->position(), true);
        s.h.Frames(2);
        EXPECT_EQ(s.Alpha("Arrow2"), 0.0f);
        EXPECT_EQ(s.Alpha(zoneArrow), 1.0f);
        EXPECT_EQ(s.Alpha(other), 0.0f);
        EXPECT_EQ(sw::GetSortingOrder(bottle), 100);
        EXPECT_EQ(Played(s.h.engine(), "ClickSound"), clicks + 1);
        swtest::CarryAndDrop(s.h, bottle, c.dropAt);
        EXPECT_EQ(bottle->position(), kStand);
        EXPECT_EQ(sw::GetSortingOrder(bottle), order);
        // Everything the pick-up changed is undone, and the drag component is still there, so the
        // player can try again.
        EXPECT_EQ(s.Alpha("Arrow2"), 1.0f);
        EXPECT_EQ(s.Alpha(zoneArrow), 0.0f);
        EXPECT_NE(bottle->GetComponent<DragScene3>(), nullptr) << "not taken";
        EXPECT_EQ(s.h.CountLogged(" Collide with Machine Bottle is =" + bottle->name()), 0);
    }
}

// Each pour: the open inlet takes the carried bottle, slides it over the funnel, tips it, pours;
// the first brings the bottle out again for the second inlet, the second sends it away.
TEST(Scene3Pour, TwoPoursThroughTheTwoInletsInTurn) {
    // Colour 5 is stored as bought so that one tap chooses it, and the names checked below,
    // Bottle5 and ColorP5, must follow from that choice.
    Step3 s(4096, {{"ID5", 2}});
    s.ChooseAndSendOut(5);
    sw::SceneObject* bottle = s.Bottle();
    struct Pour {
        sw::Vec3 inlet;
        const char* zoneArrow;
    };
    const Pour pours[] = {{kInlet1, "Arrow3"}, {kInlet2, "Arrow4"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        const Pour& p = pours[i];
        ASSERT_TRUE(swtest::CarryUntilTaken(s.h, bottle, p.inlet,
                                            [&] { return !bottle->GetComponent<DragScene3>(); }));
        EXPECT_EQ(s.h.CountLogged(" Collide with Machine Bottle is =Bottle5"), i + 1);
        EXPECT_FALSE(bottle->GetComponent<sw::BoxCollider>()->enabled());
        EXPECT_EQ(s.Alpha("Arrow2"), 0.0f);
        EXPECT_EQ(s.Alpha(p.zoneArrow), 0.0f);
        EXPECT_EQ(sw::GetSortingOrder(bottle), 100) << "no release handling after the take-over";
        EXPECT_EQ(bottle->position(), p.inlet) << "snapped to the inlet";
        // The slide takes 1 s after a 0.2 s wait, so it is over at 1.25 s. The offset of 1.25
        // units only happens to be the same number: from inlet 1 the bottle goes from x -0.6 to
        // 0.65, from inlet 2 from 4.0 to 5.25, with its height unchanged.
        s.h.Run(1.25f);
        EXPECT_NEAR(bottle->position().x, p.inlet.x + 1.25f, 1e-3f);
        EXPECT_NEAR(bottle->position().y, p.inlet.y, 1e-3f);
        // Counted before the tilt, because the water must start during the run that follows and
        // once for each pour.
        int water = Played(s.h.engine(), "WaterSound1");
        // This brings the time to 2.25 s after the take-over, just past the end of the 1 s tilt at
        // 2.2 s.
        s.h.Run(1.0f);
        EXPECT_NEAR(bottle->eulerAngles().z, 90, 0.5f);
        EXPECT_EQ(Played(s.h.engine(), "WaterSound1"), water + 1);
        EXPECT_EQ(Played(s.h.engine(), "ColorP5"), i + 1);
        // The bottle stays tipped for 1.5 s and takes 1 s to right itself, so it is upright at 4.7
        // s; the check falls at 4.8 s.
        s.h.Run(2.55f);
        EXPECT_NEAR(bottle->eulerAngles().z, 0, 0.5f);
        // The two pours part here. After the first the bottle returns to the stand and the inlets
        // swap; after the second it leaves, which is checked once the loop is over.
        if (i == 0) {
            EXPECT_FALSE(s.h.Logged("Bottle Drag 2"));
            s.SecondBottleReady();
            EXPECT_EQ(bottle->position(), kStand);
            EXPECT_TRUE(s.h.Logged("Bottle Drag 2"));
            EXPECT_FALSE(s.Find("MachineCollider1")->activeSelf());
            EXPECT_TRUE(s.Find("MachineCollider2")->activeSelf());
        }
    }
    EXPECT_GE(Played(s.h.engine(), "TaskSound5"), 2) << "the choice, and the colour's own sound";
    EXPECT_EQ(GameManager::Instance().BottleDrag, 2);
    // The bottle starts to leave as soon as it is upright and takes 1 s. Dial 2 may come on only
    // after that.
    s.h.Run(1.1f);
    EXPECT_NEAR(bottle->position().x, 10, 1e-3f);
    EXPECT_EQ(s.Alpha("Arrow5"), 1.0f);
    EXPECT_TRUE(s.On("Gol2"));
    std::vector<std::string> lines;
    // Keeps just the drag and collision messages, in order. Comparing the whole list catches a
    // repeated or misplaced message that a search for a single line would miss.
    for (auto& l : s.h.log())
        if (l.rfind("Bottle Drag ", 0) == 0 || l.rfind(" Collide with Machine", 0) == 0) lines.push_back(l);
    EXPECT_EQ(lines, (std::vector<std::string>{"Bottle Drag 1", " Collide with Machine Bottle is =Bottle5",
                                               "Bottle Drag 2", " Collide with Machine Bottle is =Bottle5"}));
}

// A zone takes only the bottle of this run, and only while it is named as it should be.
TEST(Scene3Pour, AnInletTakesOnlyTheChosenBottleUnderItsOwnName) {
    // One row is the name given to the open inlet, the bottle carried to it, and whether the inlet
    // should accept it.
    struct Case {
        const char* zoneName;
        int bottleColour;  // the bottle carried; colour 2 is the chosen one
        bool taken;
    };
    // The last two rows break one condition each, a bottle of another colour and a zone under
    // another name, so each check is shown to refuse on its own.
    const Case cases[] = {{"MachineCollider1", 2, true}, {"MachineCollider1", 6, false}, {"Inlet", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoneName << " / Bottle" << c.bottleColour);
        Step3 s(1024, {{"ID2", 2}});
        s.ChooseAndSendOut(2);
        s.Find("MachineCollider1")->setName(c.zoneName);
        sw::SceneObject* carried = s.Find(Name("Bottle", c.bottleColour));
        if (c.bottleColour != 2) {
            // Another bottle made draggable by hand, where the chosen one stands.
            s.Find("Bottle2")->setPosition({-7, -4, 0});
            carried->setPosition(kStand);
            carried->AddComponent<DragScene3>();
            // A bottle that was not sent out has not been made ready by the step, so its collider
            // is switched on here along with the drag component. The frame after that lets the
            // component start.
            carried->GetComponent<sw::BoxCollider>()->setEnabled(true);
            s.h.Frames(1);
        }
        swtest::CarryAndDrop(s.h, carried, kInlet1);
        EXPECT_EQ(s.h.Logged(" Collide with Machine Bottle is =" + carried->name()), c.taken);
        // A refused bottle keeps its drag component, an accepted one loses it, so this agrees with
        // the log check by a second route.
        EXPECT_EQ(carried->GetComponent<DragScene3>() == nullptr, c.taken);
    }
}

// ---------------------------------------------------------------- levers, dials, the end

TEST(Scene3Machine, LeversRunEachHalfInTurnAndTheThirdDialEndsTheStep) {
    Step3 s;
    s.ChooseAndSendOut(1);
    ASSERT_TRUE(s.Pour(kInlet1));
    s.SecondBottleReady();
    ASSERT_TRUE(s.Pour(kInlet2));
    // Measured from the take-over the bottle is upright at 4.7 s and gone at 5.7 s. Pour has
    // already used 4 s of that, so dial 2 comes on about 1.7 s into this wait.
    ASSERT_TRUE(s.h.RunUntil([&] { return s.On("Gol2"); }, 2));
    EXPECT_FALSE(s.On("LiverUp1"));

    s.h.TapObject("Gol2");
    EXPECT_FALSE(s.On("Gol2"));
    EXPECT_EQ(s.Alpha("Arrow5"), 0.0f);
    EXPECT_EQ(s.Alpha("Arrow6"), 1.0f);
    EXPECT_TRUE(s.On("LiverUp1"));
    EXPECT_FALSE(s.On("LiverUp2")) << "the second lever waits for the first half";

    // Each half turns off its own arrow and lights the next: half 1 goes from Arrow6 to Arrow7,
    // half 2 from Arrow7 to Arrow8. The control offered next is the second lever, then dial 3.
    for (int half = 1; half <= 2; ++half) {
        SCOPED_TRACE(half);
        std::string n = std::to_string(half);
        int machine = Played(s.h.engine(), "MachineSound");
        s.h.TapObject("LiverUp" + n);
        EXPECT_EQ(s.Alpha(Name("Arrow", 5 + half)), 0.0f);
        EXPECT_FALSE(s.On("LiverUp" + n));
        EXPECT_EQ(s.Alpha("LiverUp" + n), 0.0f);
        EXPECT_EQ(s.Alpha("LiverDown" + n), 1.0f);
        EXPECT_TRUE(s.Find("RedBar" + n)->GetComponent<sw::Animator>()->enabled());
        EXPECT_TRUE(s.Find("GreenBar" + n)->GetComponent<sw::Animator>()->enabled());
        EXPECT_NE(s.Find("fan" + n)->GetComponent<LoopRotateFast>(), nullptr);
        EXPECT_NE(s.Find("Round" + n)->GetComponent<LoopRotateFast>(), nullptr);
        EXPECT_EQ(s.Alpha("light" + n), 1.0f);
        // The slime grows for 1 s. It is looked at 0.9 s and 1.1 s after the lever, so growth that
        // ends early or late is caught.
        s.h.Run(0.9f);
        EXPECT_LT(s.Find("Slime" + n)->localScale().x, 1.0f);
        s.h.Run(0.2f);
        EXPECT_FLOAT_EQ(s.Find("Slime" + n)->localScale().x, 1.0f);
        std::string next = half == 1 ? "LiverUp2" : "Gol3";
        EXPECT_EQ(s.Alpha(Name("Arrow", 6 + half)), 1.0f);
        EXPECT_TRUE(s.On(next));
        // The count rises by one over the first half and not at all over the second: the sound
        // belongs to the machine's first run only.
        EXPECT_EQ(Played(s.h.engine(), "MachineSound"), machine + (half == 1 ? 1 : 0));
    }
    s.h.TapObject("LiverUp1");  // done with: nothing more
    EXPECT_EQ(Played(s.h.engine(), "MachineSound"), 1);

    int fanfare = Played(s.h.engine(), "TaskSound9");
    s.h.TapObject("Gol3");
    EXPECT_FALSE(s.On("Gol3"));
    EXPECT_EQ(s.Alpha("Arrow8"), 0.0f);
    // The slimes go one after the other, 1 s each. Just past the first second Slime1 must be gone
    // while Slime2 is still there, and the celebration must wait for both.
    s.h.Run(1.05f);
    EXPECT_FLOAT_EQ(s.Find("Slime1")->localScale().x, 0);
    EXPECT_GT(s.Find("Slime2")->localScale().x, 0);
    EXPECT_EQ(Played(s.h.engine(), "StarPP1"), 0);
    s.h.Run(1.0f);
    EXPECT_FLOAT_EQ(s.Find("Slime2")->localScale().x, 0);
    EXPECT_EQ(Played(s.h.engine(), "StarPP1"), 1);
    EXPECT_EQ(Played(s.h.engine(), "TaskSound9"), fanfare + 1);
    EXPECT_TRUE(s.Find("GreatText")->GetComponent<sw::Animator>()->enabled());
    EXPECT_FALSE(s.On("NextBtn"));
    // The next button waits 1 s and jumps for 2 s after the celebration starts. It must not accept
    // a tap before it has landed.
    s.h.Run(3.05f);
    EXPECT_NEAR(s.Find("NextBtn")->position().x, 5.25f, 1e-4f);
    EXPECT_NEAR(s.Find("NextBtn")->position().y, -3, 1e-4f);
    EXPECT_TRUE(s.On("NextBtn"));
    s.h.TapObject("NextBtn");
    EXPECT_EQ(s.h.engine().requestedScene(), "scene4");
}

// LiverUpButton is called directly, with the numbers on either side of the valid 1 and 2, because
// the test has no lever of such a number to tap.
TEST(Scene3Machine, OtherLeverAndDialNumbersDoNothingMore) {
    Step3 s;
    scene3* step = scene3::instance;
    for (int n : {0, 3}) step->LiverUpButton(n);
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(s.Alpha(Name("LiverUp", n)), 1.0f);
        EXPECT_EQ(s.Alpha(Name("LiverDown", n)), 0.0f);
        EXPECT_EQ(s.Alpha(Name("light", n)), 0.0f);
    }
    // A dial of another number is only switched off.
    sw::SceneObject* extra = s.h.engine().CreateObject("Gol4");
    extra->AddComponent<sw::BoxCollider>();
    extra->AddComponent<sw::Button>();
    step->GolButton(4);
    EXPECT_FALSE(sw::IsButtonInteractable(extra));
    EXPECT_EQ(sw::HashTween::Count(extra), 0);
    EXPECT_FALSE(s.h.engine().failed()) << s.h.engine().firstError();
}

// ---------------------------------------------------------------- the real program

std::string PrefsDir(const std::string& name) {
    // The process id keeps test runs in parallel apart, and the name does so for tests in one
    // process. The folder is emptied before use, so leftovers cannot pass for stored purchases.
    std::string dir = ::testing::TempDir() + "scene3_" + std::to_string(::getpid()) + "_" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The lines keep their prefix, so comparisons have to spell out "autoplay: tap " as well.
std::vector<std::string> Taps(const swtest::AppOutcome& o) {
    return swtest::LinesStartingWith(o, "autoplay: tap ");
}

// The centre pixel of lock `n`'s padlock in a screenshot, as RGBA.
std::vector<int> LockPixel(const std::string& png, int n) {
    // Returns red, green and blue, or an empty list if the picture cannot be decoded. The lock
    // number must be from 1 to 6.
    std::ifstream f(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    sw::Image img;
    if (!sw::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), img)) return {};
    // The six colour buttons stand 1.18 units apart around x 0, and the padlock sits a little to
    // the right of and below its button's centre.
    const float buttonX[] = {-2.95f, -1.77f, -0.59f, 0.59f, 1.77f, 2.95f};
    float x = buttonX[n - 1] + 0.3f, y = 0.4f - 0.2f - 0.32f;
    // The view is 16 by 10 units with the origin in the middle and y pointing up, while image rows
    // count down. Lock 3 is at x -0.29, y -0.12, so in a picture of 1600 by 1000 it is pixel 771,
    // 512.
    int px = int((x + 8) / 16 * float(img.width)), py = int((5 - y) / 10 * float(img.height));
    // Pixels lie row after row with four bytes each, of which the last is not used here.
    std::size_t i = (std::size_t(py) * std::size_t(img.width) + std::size_t(px)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}

// Accepts a yellow tone: strong red and green with little blue. An empty list is refused, so a
// picture that cannot be decoded counts as showing no padlock.
bool Padlock(const std::vector<int>& p) {
    return p.size() == 3 && p[0] > 200 && p[1] > 150 && p[2] < 130;
}

// The player meets the lock, watches the video, and the colour stays bought for the next launch.
TEST(Scene3App, AColourUnlockedByAWatchedVideoIsStillOpenAfterARestart) {
    std::string dir = PrefsDir("unlock");
    std::string shot = dir + "/after_unlock.png";
    // One seed for both launches: the stars that drift over the locks are random.
    swtest::AppOutcome first = swtest::RunApp(
        "--headless --autoplay --scene scene3 --until scene4 --max-seconds 200 --seed 3 --screenshot '" +
            shot + "' --at 8.6",
        dir);
    ASSERT_EQ(first.status, 0) << first.err;
    std::vector<std::string> taps = Taps(first);
    // Gives the position of a tap, or the size of the list if there is none. It holds taps by
    // reference, so after taps is replaced further down the same lambda searches the second
    // launch.
    auto at = [&](const std::string& t) { return std::find(taps.begin(), taps.end(), t) - taps.begin(); };
    ASSERT_LT(at("autoplay: tap AdClose"), long(taps.size())) << "the video was shown and closed";
    EXPECT_EQ(taps.front(), "autoplay: tap color2");
    EXPECT_EQ(taps[std::size_t(at("autoplay: tap AdClose")) + 1], "autoplay: tap color2")
        << "the popup stayed open";
    // The order after the video is close, color2, dial 1. A reward that chose the colour by itself
    // would put the dial right behind the close.
    EXPECT_EQ(at("autoplay: tap Gol1"), at("autoplay: tap AdClose") + 2) << "one more tap chose the colour";
    // Lock 3 has to be visible in the same picture. That proves the popup was on screen and the
    // picture readable, without which a missing lock 2 would mean nothing.
    EXPECT_TRUE(Padlock(LockPixel(shot, 3)));
    EXPECT_FALSE(Padlock(LockPixel(shot, 2))) << "the bought colour's lock is gone at once";
    {
        // The store lives in a block of its own, so this object is gone before the second launch
        // opens the same folder.
        sw::PrefStore prefs(dir);
        EXPECT_EQ(prefs.GetInt("ID2"), 2);
        // Checks for the key and not for a value, so that even a stored 0 for a colour that was
        // never bought would be noticed.
        for (int n = 3; n <= 6; ++n) EXPECT_FALSE(prefs.HasKey(Name("ID", n)));
    }

    std::string shot2 = dir + "/second_start.png";
    swtest::AppOutcome second = swtest::RunApp(
        "--headless --autoplay --scene scene3 --until scene4 --max-seconds 200 --seed 3 --screenshot '" +
            shot2 + "' --at 2",
        dir);
    ASSERT_EQ(second.status, 0) << second.err;
    taps = Taps(second);
    ASSERT_GE(taps.size(), 2u);
    EXPECT_EQ(taps[0], "autoplay: tap color2");
    EXPECT_EQ(taps[1], "autoplay: tap Gol1") << "one tap chooses the bought colour";
    // The position equals the size of the list only when no such tap was made.
    EXPECT_EQ(at("autoplay: tap AdClose"), long(taps.size())) << "no video this time";
    EXPECT_FALSE(Padlock(LockPixel(shot2, 2))) << "the overlay takes off at start";
    EXPECT_TRUE(Padlock(LockPixel(shot2, 4)));
    // Two equal lines, one for each inlet, show that the stored colour also carried through both
    // pours.
    EXPECT_EQ(swtest::LinesStartingWith(second, " Collide with Machine Bottle is ="),
              (std::vector<std::string>(2, " Collide with Machine Bottle is =Bottle2")));
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Plays the step from start to next button as one chain. Each row gives a name, the seconds
// expected, the condition that ends it and, where the player must act, the action that starts it.
// Rows without an action begin by themselves where the one before ended, so their order must
// follow the step.
TEST(Scene3Timing, EveryTimedActionEndsNeitherEarlyNorLate) {
    swtest::FreshGameState();
    Harness h;
    ASSERT_TRUE(h.Load("scene3"));
    auto on = [&h](const std::string& name) { return sw::IsButtonInteractable(h.Find(name)); };
    auto tap = [&h](const std::string& name) { return [&h, name] { h.TapObject(name); }; };
    auto bottle = [&h] { return h.Find("Bottle1"); };
    // The remainder maps an angle to the nearest distance from a full turn, so 359.9995 counts as
    // -0.0005 and passes as upright just as 0 does.
    auto upright = [&] { return std::fabs(std::remainder(bottle()->eulerAngles().z, 360.0f)) < 1e-3f; };
    auto pour = [&](const std::string& zone) {
        // The zone name is copied because the returned action runs after this call has ended; the
        // objects held by reference belong to the test and outlive it.
        return [&, zone] {
            h.Frames(1);  // the drag component starts
            sw::SceneObject* b = bottle();
            ASSERT_TRUE(swtest::CarryUntilTaken(h, b, h.Find(zone)->position(),
                                                [b] { return !b->GetComponent<DragScene3>(); }));
        };
    };
    // The drag component alone would not tell the first coming out from the second, so the count
    // in BottleDrag must match as well.
    auto ready = [&](int pours) {
        return [&, pours] {
            return bottle()->GetComponent<DragScene3>() != nullptr &&
                   GameManager::Instance().BottleDrag == pours;
        };
    };
    auto scale = [&h](const char* name) { return h.Find(name)->localScale().x; };
    // The 2.2 s of a pour are the 0.2 s wait, 1 s slide and 1 s tilt that follow the take-over.
    // The carrying itself belongs to the action that starts the row.
    swtest::ExpectEachOnTime(
        h, {{"the popup grows (0.5 s wait, 1 s)", 1.5f,
             [&] {
                 for (int n = 1; n <= 6; ++n)
                     if (!on(Name("color", n))) return false;
                 return true;
             }},
            {"the popup shrinks (0.5 s wait, 1 s)", 1.5f, [&] { return on("Gol1"); }, tap("color1")},
            {"the bottle comes out (3 s wait, 1 s)", 4, ready(1), tap("Gol1")},
            {"into the first inlet and tilted (0.2 s wait, 1 s, 1 s)", 2.2f,
             [&] { return Played(h.engine(), "ColorP1") == 1; }, pour("MachineCollider1")},
            {"rights itself (1.5 s wait, 1 s)", 2.5f, upright},
            {"comes out again (3 s wait, 1 s)", 4, ready(2)},
            {"into the second inlet and tilted", 2.2f, [&] { return Played(h.engine(), "ColorP1") == 2; },
             pour("MachineCollider2")},
            {"rights itself again", 2.5f, [&] { return Played(h.engine(), "EndP1") == 2; }},
            {"leaves to the right", 1, [&] { return on("Gol2"); }},
            {"the first lever is offered", 0, [&] { return on("LiverUp1"); }, tap("Gol2")},
            {"the first slime grows", 1, [&] { return on("LiverUp2"); }, tap("LiverUp1")},
            {"the second slime grows", 1, [&] { return on("Gol3"); }, tap("LiverUp2")},
            {"the first slime goes", 1, [&] { return scale("Slime1") == 0; }, tap("Gol3")},
            {"the second slime goes", 1, [&] { return scale("Slime2") == 0; }},
            {"the next button jumps in (1 s wait, 2 s)", 3, [&] { return on("NextBtn"); }}});
    // Both levers have been pulled by now, yet the machine's sound has started just once.
    EXPECT_EQ(Played(h.engine(), "MachineSound"), 1);
}

}  // namespace
