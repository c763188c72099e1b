// Step 2 on its real scene: the opening pan, the bottles, the bowl zone, the stir, the drain
// and the four jar fills.
#include "steps/scene2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interaction/DragScene2.h"
#include "platform/components/Animator.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/ParticleSystem.h"
#include "platform/components/SpriteAnimation.h"
#include "platform/tween/HashTween.h"
#include "support/DoneOnTime.h"
#include "support/Harness.h"
#include "support/StepTest.h"

namespace {

using swtest::Played;

// Where bottles are carried to. The tipped position is checked relative to it: x is -6 - 2.25 =
// -8.25 and y is -0.2 + 1 = 0.8.
const sw::Vec3 kBowl{-6, -0.2f, 0};

std::string Name(const std::string& prefix, int n) {
    return prefix + std::to_string(n);
}

// An angle about z in [0, 360).
float Turned(const sw::SceneObject* o) {
    float z = std::fmod(o->eulerAngles().z, 360.0f);
    // fmod keeps the sign of its input, so negative turns need lifting: -1600 leaves -160, which
    // becomes 200, and -80 becomes 280.
    return z < 0 ? z + 360 : z;
}

class Scene2 : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.Load("scene2")); }

    scene2& Step() { return *h.Find("scene2")->GetComponent<scene2>(); }
    sw::SceneObject* Bottle(int n) { return h.Find(Name("Bottle", n)); }
    bool Interactable(const std::string& name) { return sw::IsButtonInteractable(h.Find(name)); }
    // Shown means an alpha above zero. The pictures tested this way stay in the scene while
    // hidden, so looking them up by name still works.
    bool Shown(const std::string& name) { return sw::GetSpriteColor(h.Find(name)).a > 0; }

    // Waits for a button to come on and taps it.
    void TapWhenReady(const std::string& name, float limit = 20) {
        // The wait ends on the first frame the button is on. The limit is in seconds of engine
        // time and has to cover everything that still runs before that button is offered.
        ASSERT_TRUE(h.RunUntil([&] { return Interactable(name); }, limit))
            << name << " never became interactable";
        h.TapObject(name);
    }
    // Bottle n is on the belt with its lid off and can be carried.
    void OpenBottle(int n) {
        TapWhenReady(Name("Lid", n));
        // The drag component arrives about 1.75 s after the lid is pressed, when the lid has flown
        // off, so 3 s is ample.
        ASSERT_TRUE(h.RunUntil([&] { return Bottle(n)->GetComponent<DragScene2>() != nullptr; }, 3));
        h.Frames(1);  // the drag component starts
    }
    // Carries bottle n onto the bowl; true if the bowl took it.
    bool IntoBowl(int n) {
        sw::SceneObject* b = Bottle(n);
        return swtest::CarryUntilTaken(h, b, kBowl, [b] { return b->GetComponent<DragScene2>() == nullptr; });
    }
    // No wait is needed between bottles: OpenBottle waits for the next lid, which comes on after
    // the previous bottle has poured and left, about 10.5 s later and inside the 20 s limit. On
    // return the fourth bottle has just been taken and has yet to pour.
    void PourAllBottles() {
        TapWhenReady("Gol1");
        for (int n = 1; n <= scene2::kBottles; ++n) {
            OpenBottle(n);
            ASSERT_TRUE(IntoBowl(n)) << "bottle " << n;
        }
    }
    // From the start to the four handles being offered.
    void ToTheHandles() {
        PourAllBottles();
        TapWhenReady("Gol2");
        TapWhenReady("LiverUp");
        // The rod takes 1.5 s down, 8 s of stirring and 1.5 s up, 11 s in all, so the limit is 15
        // s.
        TapWhenReady("Gol3", 15);
        // The drain and the pan take 3 s each, so the handles come on after about 6 s.
        ASSERT_TRUE(h.RunUntil([&] { return Interactable("handle4"); }, 8));
    }

    swtest::Harness h;
};

TEST_F(Scene2, OpeningPansLeftAndOffersTheFirstDialAfterFiveSeconds) {
    for (const char* b :
         {"Gol1", "Gol2", "Gol3", "LiverUp", "handle1", "handle2", "handle3", "handle4", "Lid1", "NextBtn"})
        EXPECT_FALSE(Interactable(b)) << b;
    EXPECT_EQ(h.engine().camera().position.x, 0);
    // The pan is over after 4 s (1 s wait, 3 s move) and the dial follows 1 s later. Checking at
    // 4.9 s and again at 5.05 s brackets that moment.
    h.Run(4.9f);
    EXPECT_FALSE(Interactable("Gol1"));
    EXPECT_FALSE(Shown("Arrow1"));
    h.Run(0.15f);
    EXPECT_TRUE(Interactable("Gol1"));
    EXPECT_TRUE(Shown("Arrow1"));
    EXPECT_NEAR(h.Find("Main Camera")->position().x, -6.4f, 1e-4f);
    // The view follows the camera object.
    EXPECT_NEAR(h.engine().camera().position.x, -6.4f, 1e-4f);
    // The pan changes x; the view must keep its distance of -10 along z.
    EXPECT_EQ(h.engine().camera().position.z, -10);
}

TEST_F(Scene2, TheFirstDialTurnsOncePoursForThreeSecondsAndBringsTheFirstBottle) {
    TapWhenReady("Gol1");
    // Read right after the tap, as the starting point for the 3 s pour checked below.
    float pressed = h.engine().time();
    EXPECT_FALSE(Interactable("Gol1"));
    EXPECT_FALSE(Shown("Arrow1"));
    EXPECT_EQ(Played(h.engine(), "WaterSound1"), 1);
    EXPECT_EQ(Played(h.engine(), "WaterP"), 1);
    h.Run(2.2f);
    EXPECT_NEAR(Turned(h.Find("Gol1")), 200, 1e-2f);  // -1600
    h.TapObject("Gol1");                              // switched off: turns no more, pours no more
    EXPECT_EQ(Played(h.engine(), "WaterSound1"), 1);
    // The counter going from 0 to 1 marks the end of the pour. 2.2 s have already passed, so a
    // limit of 2 s leaves room for the remaining 0.8 s.
    ASSERT_TRUE(h.RunUntil([&] { return Step().counter == 1; }, 2));
    EXPECT_NEAR(h.engine().time() - pressed, 3, 0.05f);
    EXPECT_FLOAT_EQ(h.Find("WaterLayer")->localScale().y, 1);
    EXPECT_FALSE(h.Find("WaterP")->GetComponent<sw::ParticleSystem>()->isPlaying());
    // The bottle takes 1.25 s to arrive, and its lid is switched on at the end of that.
    h.Run(1.3f);
    EXPECT_NEAR(Bottle(1)->position().x, -11, 1e-4f);
    EXPECT_TRUE(Interactable("Lid1"));
    EXPECT_FALSE(Interactable("Lid2"));
    // Child indices start at 0, so the arrow has to be the bottle's second child. Reordering the
    // children in the scene would break this check.
    EXPECT_EQ(Bottle(1)->GetChild(1)->name(), "ArrowLid1");
    EXPECT_TRUE(Shown("ArrowLid1"));
    // The belt rode along and was let go again.
    EXPECT_EQ(h.Find("belt")->parent(), nullptr);
}

TEST_F(Scene2, ABottleCannotBeCarriedUntilItsLidHasFlownOff) {
    TapWhenReady("Gol1");
    ASSERT_TRUE(h.RunUntil([&] { return Interactable("Lid1"); }, 6));
    sw::SceneObject* bottle = Bottle(1);
    sw::Vec3 start = bottle->position();
    // The lid needs 1.75 s to pop and fly off, so 0.5 and 1.5 fall before the bottle is freed and
    // 1.9 falls after it.
    struct Moment {
        const char* what;
        float after;  // seconds after the lid press (< 0: before it)
        bool carried;
    } moments[] = {{"lid still on", -1, false},
                   {"lid going up", 0.5f, false},
                   {"lid flying off", 1.5f, false},
                   {"lid gone", 1.9f, true}};
    // A negative value means the lid has not been pressed yet. The first row with a time of zero
    // or more presses it, and later rows measure from that same press.
    float pressed = -1;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        if (m.after >= 0 && pressed < 0) {
            h.TapObject("Lid1");
            pressed = h.engine().time();
        }
        // Runs up to a moment counted from the press instead of adding a fixed wait, because the
        // carry attempt in each row uses up frames of its own.
        if (m.after >= 0) h.Run(pressed + m.after - h.engine().time());
        EXPECT_EQ(bottle->GetComponent<DragScene2>() != nullptr, m.carried);
        sw::Vec3 before = bottle->position();
        h.PointerAt(before, true);
        h.Frames(1);
        h.PointerAt(before + sw::Vec3{0, 1.2f, 0}, true);
        h.Frames(2);
        // The pointer moves up by 1.2. A bottle that follows rises by more than 1, and one that
        // cannot be carried stays below that, so the comparison must match the carried column.
        EXPECT_EQ(bottle->position().y > before.y + 1, m.carried);
        h.PointerAt(before + sw::Vec3{0, 1.2f, 0}, false);
        h.Frames(1);
    }
    // Released away from the bowl, the bottle is back near its place. The tolerance of 0.1 leaves
    // room for small movement.
    EXPECT_NEAR(bottle->position().x, start.x, 0.1f);
    // The lid has left its bottle, so moving the bottle no longer moves the lid.
    EXPECT_EQ(h.Find("Lid1")->parent(), nullptr);
    EXPECT_NEAR(h.Find("Lid1")->position().x, -15, 1e-4f);
}

// LidButton gets a number, but the bottle in play decides what happens. With Bottle1 on the belt,
// the values 2 and 4 name other lids and 0 and 9 lie outside the four bottles, yet each of them
// must open Bottle1 and leave the others closed.
TEST(Scene2Lids, AnyLidNumberActsOnTheBottleInPlay) {
    for (int num : {1, 2, 4, 0, 9}) {
        SCOPED_TRACE(num);
        swtest::Harness h;
        ASSERT_TRUE(h.Load("scene2"));
        h.Run(5.1f);
        h.TapObject("Gol1");
        ASSERT_TRUE(h.RunUntil([&] { return sw::IsButtonInteractable(h.Find("Lid1")); }, 6));
        // Called directly instead of tapping, so that the number can differ from the lid that is
        // on offer.
        h.Find("scene2")->GetComponent<scene2>()->LidButton(num);
        h.Run(2);
        EXPECT_NE(h.Find("Bottle1")->GetComponent<DragScene2>(), nullptr);
        EXPECT_EQ(h.Find("Lid1")->parent(), nullptr);
        for (int other = 2; other <= 4; ++other) {
            EXPECT_EQ(h.Find(Name("Lid", other))->parent(), h.Find(Name("Bottle", other)));
            EXPECT_EQ(h.Find(Name("Bottle", other))->GetComponent<DragScene2>(), nullptr);
        }
        EXPECT_FALSE(h.engine().failed()) << h.engine().firstError();
    }
}

TEST_F(Scene2, ADropOutsideTheBowlPutsTheBottleBack) {
    TapWhenReady("Gol1");
    OpenBottle(1);
    sw::SceneObject* bottle = Bottle(1);
    // Kept to compare at the end of each pass: after a miss the bottle must still hold this very
    // component, not a replacement.
    auto* drag = bottle->GetComponent<DragScene2>();
    // The home position comes from the drag component, since that is where a missed drop must
    // bring the bottle back to.
    sw::Vec3 start = drag->pos;
    int order = drag->sortOrder;
    EXPECT_EQ(order, 20);
    // Four misses in different directions around the bottle and the bowl. One bottle serves all of
    // them, so each pass also shows that the previous one left it ready to be carried.
    const sw::Vec3 drops[] = {{-10.5f, 1.5f, 0}, {-13, -1, 0}, {-9.5f, 3.5f, 0}, {-8, -2.4f, 0}};
    for (sw::Vec3 at : drops) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        h.PointerAt(bottle->position(), true);
        h.Frames(1);
        EXPECT_TRUE(Shown("Arrow2"));
        EXPECT_EQ(sw::GetSortingOrder(bottle), 100);
        // Sounds add up over the passes, so this asks for at least one instead of an exact count.
        EXPECT_GT(Played(h.engine(), "ClickSound"), 0);
        swtest::CarryAndDrop(h, bottle, at);
        EXPECT_EQ(bottle->position(), start);
        EXPECT_EQ(sw::GetSortingOrder(bottle), order);
        EXPECT_FALSE(Shown("Arrow2"));
        EXPECT_FALSE(sw::HashTween::IsPaused(bottle));
        EXPECT_EQ(bottle->tag(), "Bottle");
        EXPECT_EQ(bottle->GetComponent<DragScene2>(), drag);
    }
    EXPECT_FALSE(h.Logged(" Collide Bottle is =Bottle1"));
    // Still takes it afterwards.
    EXPECT_TRUE(IntoBowl(1));
}

TEST_F(Scene2, TheBowlTakesTheBottleMidCarryTipsItAndPoursItsLayer) {
    TapWhenReady("Gol1");
    OpenBottle(1);
    sw::SceneObject* bottle = Bottle(1);
    sw::Vec3 from = bottle->position();
    h.PointerAt(from, true);
    h.Frames(1);
    // Goes to the bowl in at most 30 steps and stops on the frame the bowl takes the bottle, so
    // the time read next is accurate to a frame.
    for (int i = 1; i <= 30 && bottle->GetComponent<DragScene2>(); ++i) {
        h.PointerAt(from + (kBowl - from) * (float(i) / 30), true);
        h.Frames(1);
    }
    float taken = h.engine().time();
    ASSERT_TRUE(h.Logged(" Collide Bottle is =Bottle1"));
    EXPECT_EQ(bottle->tag(), "Untagged");
    EXPECT_FALSE(bottle->GetComponent<sw::BoxCollider>()->enabled());
    EXPECT_FALSE(Shown("Arrow2"));
    EXPECT_TRUE(sw::HashTween::IsPaused(bottle));
    // Compares a world position with the collider's local one, which agree as long as the collider
    // has no parent that shifts it.
    EXPECT_EQ(bottle->position(), h.Find("BowlCollider")->localPosition());
    // The finger lets go somewhere else: nothing follows.
    h.PointerAt({-12, 3, 0}, false);
    h.Frames(1);
    EXPECT_EQ(sw::GetSortingOrder(bottle), 100);

    // This log line marks the moment the bottle is tipped and its layer starts to grow, which is
    // why the wait is for the text and the 2.2 s are measured from the take.
    ASSERT_TRUE(h.RunUntil([&] { return h.Logged(" Bowl Layer Scale Up Function for Layer = 1"); }, 3));
    EXPECT_NEAR(h.engine().time() - taken, 2.2f, 0.05f);
    EXPECT_NEAR(bottle->position().x, kBowl.x - 2.25f, 1e-3f);
    EXPECT_NEAR(bottle->position().y, kBowl.y + 1, 1e-3f);
    EXPECT_NEAR(Turned(bottle), 280, 1e-2f);  // -80
    EXPECT_EQ(Played(h.engine(), "BottleP1"), 1);
    // One play comes from the first dial and the second from this bottle.
    EXPECT_EQ(Played(h.engine(), "WaterSound1"), 2);
    // The layer needs 3.5 s to grow to full height, after which the bottle's particles must have
    // stopped.
    h.Run(3.6f);
    EXPECT_FLOAT_EQ(h.Find("Layer1")->localScale().y, 1);
    EXPECT_FALSE(h.Find("BottleP1")->GetComponent<sw::ParticleSystem>()->isPlaying());
    // Upright, off to the left, the belt moves on and the second bottle comes.
    ASSERT_TRUE(h.RunUntil([&] { return Step().counter == 2; }, 4));
    // An upright bottle may read as just above 0 or just below 360. Adding 180 first moves both
    // away from the wrap: 359.999 gives 179.999 and 0.001 gives 180.001, so one tolerance fits
    // both.
    EXPECT_NEAR(std::fmod(Turned(bottle) + 180, 360.0f), 180, 1e-2f);
    EXPECT_NEAR(bottle->position().x, -20, 1e-3f);
    EXPECT_NEAR(h.Find("belt")->position().x, -15, 1e-4f);
    // Taken once: carried over the bowl again it is not taken again.
    EXPECT_EQ(h.CountLogged(" Collide Bottle is =Bottle1"), 1);
}

// As with the belt, the first row proves the carry itself. The rest change either the zone's name
// or the bottle's tag and expect the bottle to keep its drag component.
TEST(Scene2Zone, OnlyTheZoneNamedBowlColliderTakesOnlyBottles) {
    struct Case {
        const char* zoneName;
        const char* tag;
        bool taken;
    } cases[] = {{"BowlCollider", "Bottle", true},
                 {"Bowl", "Bottle", false},
                 {"BowlCollider", "Untagged", false},
                 {"BowlCollider", "PickItems", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoneName << " / " << c.tag);
        swtest::Harness h;
        ASSERT_TRUE(h.Load("scene2"));
        h.Run(5.1f);
        h.TapObject("Gol1");
        ASSERT_TRUE(h.RunUntil([&] { return sw::IsButtonInteractable(h.Find("Lid1")); }, 6));
        h.TapObject("Lid1");
        sw::SceneObject* bottle = h.Find("Bottle1");
        ASSERT_TRUE(h.RunUntil([&] { return bottle->GetComponent<DragScene2>() != nullptr; }, 3));
        // Gives the new drag component a frame to start before the zone and the tag are changed.
        h.Frames(1);
        h.Find("BowlCollider")->setName(c.zoneName);
        bottle->setTag(c.tag);
        bool taken = swtest::CarryUntilTaken(h, bottle, kBowl,
                                             [&] { return bottle->GetComponent<DragScene2>() == nullptr; });
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(h.Logged(" Collide Bottle is =Bottle1"), c.taken);
    }
}

TEST_F(Scene2, AfterTheFourthBottleNoFifthIsLookedUpAndTheSecondDialComesOn) {
    PourAllBottles();
    // The counter holds the number of the bottle in play, so 5 means that the fourth has left.
    // That takes 2.2 + 3.5 + 1 + 2.5 = 9.2 s after the take, just inside the limit.
    ASSERT_TRUE(h.RunUntil([&] { return Step().counter == 5; }, 10));
    EXPECT_TRUE(Shown("Arrow3"));
    EXPECT_TRUE(Interactable("Gol2"));
    EXPECT_FALSE(h.engine().failed()) << h.engine().firstError();
    std::vector<std::string> collided, layers;
    for (auto& line : h.log()) {
        // rfind with position 0 can match only at the start of the line, so it works as a prefix
        // test.
        if (line.rfind(" Collide Bottle is =", 0) == 0) collided.push_back(line);
        if (line.rfind(" Bowl Layer Scale Up Function for Layer = ", 0) == 0) layers.push_back(line);
    }
    std::vector<std::string> wantCollided, wantLayers;
    for (int n = 1; n <= 4; ++n) {
        wantCollided.push_back(" Collide Bottle is =Bottle" + std::to_string(n));
        wantLayers.push_back(" Bowl Layer Scale Up Function for Layer = " + std::to_string(n));
        EXPECT_FLOAT_EQ(h.Find(Name("Layer", n))->localScale().y, 1);
    }
    // Comparing whole lists checks the order and the count together: a bottle taken twice or out
    // of turn would fail.
    EXPECT_EQ(collided, wantCollided);
    EXPECT_EQ(layers, wantLayers);
}

TEST_F(Scene2, SecondPourLeverStirAndDrainRunInOrder) {
    PourAllBottles();
    TapWhenReady("Gol2");
    EXPECT_FALSE(Shown("Arrow3"));
    EXPECT_EQ(Played(h.engine(), "WaterF"), 1);
    // The second pour lasts 3 s; the checks at 2.9 s and 3.1 s lie on either side of its end.
    h.Run(2.9f);
    EXPECT_FALSE(Interactable("LiverUp"));
    EXPECT_FLOAT_EQ(h.Find("WaterLayer")->localScale().x, 1);  // no size change, only time
    h.Run(0.2f);
    EXPECT_TRUE(Interactable("LiverUp"));
    EXPECT_TRUE(Shown("Arrow5"));

    h.TapObject("LiverUp");
    EXPECT_FALSE(Shown("Arrow5"));
    EXPECT_FALSE(Interactable("LiverUp"));
    EXPECT_FALSE(Shown("LiverUp"));
    ASSERT_NE(h.Find("LiverDown"), nullptr);
    auto* rod = h.Find("MixRod")->GetComponent<sw::SpriteAnimation>();
    EXPECT_EQ(rod->currentClip(), "MixRod1");
    // Lowering the rod takes 1.5 s. The clip changes and the mixed layer replaces the five
    // separate ones at that point, not at the press.
    h.Run(1.55f);
    EXPECT_NEAR(h.Find("MixRod")->position().y, 2, 1e-4f);
    EXPECT_EQ(rod->currentClip(), "MixRod2");
    EXPECT_TRUE(h.Find("MixLayer")->GetComponent<sw::SpriteAnimation>()->playing());
    EXPECT_EQ(sw::GetSpriteColor(h.Find("MixLayer")), sw::Color::Shown());
    for (const char* layer : {"WaterLayer", "Layer1", "Layer2", "Layer3", "Layer4"})
        EXPECT_EQ(sw::GetSpriteColor(h.Find(layer)), sw::Color(0, 0, 0, 0)) << layer;

    // Stirring began 0.05 s before the last checks, so this reaches 7.95 s of it and the next run
    // reaches 8.15 s.
    h.Run(7.9f);
    EXPECT_TRUE(rod->playing());
    h.Run(0.2f);  // eight seconds of stirring
    EXPECT_FALSE(rod->playing());
    EXPECT_FALSE(h.Find("MixLayer")->GetComponent<sw::SpriteAnimation>()->playing());
    EXPECT_EQ(sw::GetSpriteColor(h.Find("MixLayer")), sw::Color(0, 0, 0, 0));
    EXPECT_EQ(sw::GetSpriteColor(h.Find("MixLayerFinal")), sw::Color::Shown());
    EXPECT_FALSE(Interactable("Gol3"));
    // The rod's way up began 0.15 s ago, so this makes 1.7 s, past the 1.5 s it needs.
    h.Run(1.55f);
    EXPECT_NEAR(h.Find("MixRod")->position().y, 5, 1e-4f);
    EXPECT_TRUE(Interactable("Gol3"));
    EXPECT_TRUE(Shown("Arrow4"));

    // Counts all recorded events, not one named sound, so anything played by the drain's press
    // would be noticed.
    int sounds = int(h.engine().events.size());
    h.TapObject("Gol3");
    EXPECT_FALSE(Shown("Arrow4"));
    EXPECT_EQ(int(h.engine().events.size()), sounds);  // a quiet drain
    h.Run(3.05f);
    EXPECT_FLOAT_EQ(h.Find("MixLayerFinal")->localScale().x, 0);
    // The pan to the handles follows the drain and takes another 3 s, which makes about 6.1 s
    // since the press.
    h.Run(3.05f);
    EXPECT_NEAR(h.Find("Main Camera")->position().x, 6.4f, 1e-4f);
    EXPECT_NEAR(h.engine().camera().position.x, 6.4f, 1e-4f);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(Interactable(Name("handle", n)));
        EXPECT_TRUE(Shown(Name("ArrowHandle", n)));
    }
}

TEST(Scene2Dials, AnUnknownDialNumberOnlySwitchesThatDialOff) {
    swtest::Harness h;
    ASSERT_TRUE(h.Load("scene2"));
    h.Run(5.1f);
    // The scene has no such dial, so one is made, with the button that GolButton is expected to
    // switch off. An unknown number must neither turn it nor start a pour, and the real first dial
    // stays on offer.
    sw::SceneObject* extra = h.engine().CreateObject("Gol7");
    extra->AddComponent<sw::BoxCollider>();
    extra->AddComponent<sw::Button>();
    h.Find("scene2")->GetComponent<scene2>()->GolButton(7);
    EXPECT_FALSE(sw::IsButtonInteractable(extra));
    EXPECT_EQ(sw::HashTween::Count(extra), 0);
    EXPECT_TRUE(sw::IsButtonInteractable(h.Find("Gol1")));
    EXPECT_EQ(swtest::Played(h.engine(), "WaterSound1"), 0);
}

TEST_F(Scene2, FourQuickHandlesRunFourChainsAndTheLastFullJarCompletesTheStep) {
    ToTheHandles();
    // Pressed a quarter of a second apart, in a mixed order.
    const int order[] = {3, 1, 4, 2};
    std::vector<float> pressed;
    for (int n : order) {
        h.TapObject(Name("handle", n));
        pressed.push_back(h.engine().time());
        EXPECT_FALSE(Interactable(Name("handle", n)));
        h.Run(0.25f);
    }
    float firstPress = pressed.front(), lastPress = pressed.back();
    EXPECT_EQ(Step().PourCounter, 0);
    // Each jar fills 1 s of turning and 2 s of filling after its own press.
    h.Run(firstPress + 3.05f - h.engine().time());
    EXPECT_EQ(Step().PourCounter, 1);
    EXPECT_FLOAT_EQ(h.Find("BaseLayer3")->localScale().y, 1);
    EXPECT_FALSE(Shown("PourLayer3"));
    EXPECT_FALSE(Shown("ArrowHandle3"));
    EXPECT_TRUE(Shown("PourLayer2"));
    EXPECT_NEAR(Turned(h.Find("handle3")), 135, 1e-2f);
    EXPECT_EQ(Played(h.engine(), "EndP1"), 0);
    // About 3.65 s after the first press: three jars are full and the last needs another 0.1 s.
    h.Run(lastPress + 2.9f - h.engine().time());
    EXPECT_EQ(Step().PourCounter, 3);
    EXPECT_EQ(Played(h.engine(), "EndP1"), 0);  // four presses are not four full jars
    h.Run(0.2f);
    // The fourth full jar sets the counter back to zero in the same step that starts the
    // celebration, so the value 4 is not seen here.
    EXPECT_EQ(Step().PourCounter, 0);
    EXPECT_EQ(Played(h.engine(), "ButtonSound5"), 4);
    EXPECT_EQ(Played(h.engine(), "EndP1"), 1);
    // Equal times mean that the sound and the effect start on the same frame.
    EXPECT_FLOAT_EQ(swtest::LastPlayed(h.engine(), "TaskSound3"), swtest::LastPlayed(h.engine(), "EndP1"));
    EXPECT_TRUE(h.Find("FuntasticText")->GetComponent<sw::Animator>()->enabled());

    sw::SceneObject* next = h.Find("NextBtn");
    // The celebration began about 0.1 s earlier, so this is 3.8 s into the 4 s before the button
    // comes on. The next 0.4 s passes it.
    h.Run(3.7f);
    EXPECT_FALSE(sw::IsButtonInteractable(next));  // 2 s wait and the 2 s jump
    h.Run(0.4f);
    EXPECT_TRUE(sw::IsButtonInteractable(next));
    EXPECT_NEAR(next->position().x, 12, 1e-4f);
    EXPECT_NEAR(next->position().y, -0.85f, 1e-4f);
    h.TapObject("NextBtn");
    EXPECT_EQ(h.engine().requestedScene(), "scene3");
}

TEST(Scene2Camera, TheNextSceneLooksFromTheMiddleAgain) {
    swtest::Harness h;
    ASSERT_TRUE(h.Load("scene2"));
    h.Run(4.5f);
    ASSERT_NEAR(h.engine().camera().position.x, -6.4f, 1e-4f);
    ASSERT_TRUE(h.Load("scene1"));
    EXPECT_EQ(h.engine().camera().position, sw::Vec3(0, 0, -10));
    // Two more frames would reveal a pan left over from the earlier scene that still moved the
    // view.
    h.Frames(2);
    EXPECT_EQ(h.engine().camera().position, sw::Vec3(0, 0, -10));
}

}  // namespace

namespace {

TEST_F(Scene2, EveryTimedActionEndsNeitherEarlyNorLate) {
    // Bottle n's entry into the bowl and its righting each play one random task sound.
    auto taskSounds = [this] { return swtest::PlayedStartingWith(h.engine(), "TaskSound"); };
    // Builds a starting action for the list. The name is captured by value because the tap happens
    // long after the temporary string passed in is gone.
    auto tap = [this](const std::string& name) { return [this, name] { h.TapObject(name); }; };
    std::vector<swtest::TimedAction> run{
        {"pan to the bowl (1 s wait, 3 s)", 4, [&] { return h.Find("Main Camera")->position().x == -6.4f; }},
        {"first dial offered", 1, [&] { return Interactable("Gol1"); }},
        {"first pour", 3, [&] { return Step().counter == 1; }, tap("Gol1")},
    };
    // One round per bottle, each entry starting where the previous one ended: 1.25 + 1.75 + 2.2 +
    // 3.5 + 1 + 2.5 = 12.2 s.
    for (int n = 1; n <= scene2::kBottles; ++n) {
        const std::string b = " (bottle " + std::to_string(n) + ")";
        run.push_back({"arrival" + b, 1.25f, [this, n] { return Interactable(Name("Lid", n)); }});
        run.push_back({"lid pops and flies" + b, 1.75f,
                       [this, n] { return Bottle(n)->GetComponent<DragScene2>() != nullptr; },
                       tap(Name("Lid", n))});
        run.push_back(
            {"into the bowl and tipped" + b, 2.2f,
             [this, n] { return h.Logged(" Bowl Layer Scale Up Function for Layer = " + std::to_string(n)); },
             [this, n] {
                 h.Frames(1);  // the drag component starts
                 sw::SceneObject* bottle = Bottle(n);
                 ASSERT_TRUE(swtest::CarryUntilTaken(h, bottle, h.Find("BowlCollider")->position(), [bottle] {
                     return bottle->GetComponent<DragScene2>() == nullptr;
                 }));
             }});
        run.push_back(
            {"layer pours" + b, 3.5f, [this, n] {
                 return !h.Find(Name("BottleP", n))->GetComponent<sw::ParticleSystem>()->isPlaying();
             }});
        // Each bottle adds two task sounds, so the total after bottle 3 must be 6. Waiting for 2 *
        // n shows the righting, since the entry's sound brings the total to just 2 * n - 1.
        run.push_back({"rights itself" + b, 1, [=] { return taskSounds() == 2 * n; }});
        // The counter moves on when the bottle has left, and the next round's arrival is timed
        // from there.
        run.push_back({"leaves, the belt moves on" + b, 2.5f, [this, n] { return Step().counter == n + 1; }});
    }
    run.push_back({"second pour", 3, [&] { return Interactable("LiverUp"); }, tap("Gol2")});
    run.push_back({"rod goes down", 1.5f,
                   [&] { return sw::GetSpriteColor(h.Find("MixLayer")) == sw::Color::Shown(); },
                   tap("LiverUp")});
    run.push_back({"stirring", 8, [&] { return Shown("MixLayerFinal"); }});
    run.push_back({"rod goes up", 1.5f, [&] { return Interactable("Gol3"); }});
    run.push_back({"drain", 3, [&] { return h.Find("MixLayerFinal")->localScale().x == 0; }, tap("Gol3")});
    // Checking the first and the last handle stands in for all four.
    run.push_back(
        {"pan to the handles", 3, [&] { return Interactable("handle1") && Interactable("handle4"); }});
    // Here the jars are filled one after another, unlike the overlapping presses above, so the
    // number of ButtonSound5 plays equals the jar's number when it is full.
    for (int n = 1; n <= 4; ++n) {
        const std::string j = " (jar " + std::to_string(n) + ")";
        run.push_back({"handle turns" + j, 1, [this, n] { return Shown(Name("PourLayer", n)); },
                       tap(Name("handle", n))});
        run.push_back({"jar fills" + j, 2, [this, n] { return Played(h.engine(), "ButtonSound5") == n; }});
    }
    // Timed from the fourth full jar, which sets off the celebration, so it needs no starting
    // action of its own.
    run.push_back({"next button jumps in (2 s wait, 2 s)", 4, [&] { return Interactable("NextBtn"); }});
    swtest::ExpectEachOnTime(h, run);
}

}  // namespace
