// Step 6 on its real scene: six cups through machine 1, the middle machine and the press.
#include "steps/scene6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interaction/BlinkEffect.h"
#include "interaction/LoopRotateFast.h"
#include "platform/components/Animator.h"
#include "platform/components/SpriteAnimation.h"
#include "platform/tween/HashTween.h"
#include "platform/tween/Tween.h"
#include "support/DoneOnTime.h"
#include "support/Harness.h"
#include "support/StepTest.h"

namespace {

using swtest::Played;

// Interactable() counts over this list, so the one-button-at-a-time check covers just the buttons
// named here. A new button in the step has to be added or it escapes that check.
const char* const kButtons[] = {"MachineBtn1", "OnBtn", "MachineBtn2", "NextBtn"};

// Tells shown (1) from hidden (0) sprites. It ignores the tint, so checks that also care about
// colour compare the whole sw::Color instead.
float Alpha(swtest::Harness& h, const std::string& name) {
    return sw::GetSpriteColor(h.Find(name)).a;
}

// GoogleTest builds a new fixture for every test, so each one gets its own Harness with the scene
// freshly loaded and its clock untouched by other tests.
class Scene6 : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use step
        // without checking it for null.
        ASSERT_TRUE(h.Load("scene6"));
        step = h.Find("scene6")->GetComponent<scene6>();
        ASSERT_NE(step, nullptr);
    }

    // The belt's state is read from its sprite animation, not from whether a cup or container is
    // moving.
    bool BeltRuns() { return h.Find("Belt")->GetComponent<sw::SpriteAnimation>()->playing(); }
    int Interactable() {
        int n = 0;
        // The bool adds as 0 or 1, so the sum is the number of buttons that are on.
        for (const char* b : kButtons) n += sw::IsButtonInteractable(h.Find(b));
        return n;
    }
    // Waits until `button` is on (at most `limit` s), checking every frame that no other is,
    // then presses it.
    void Press(const std::string& button, float limit = 12) {
        bool ready = h.RunUntil(
            [&] {
                // This has to be an EXPECT: an ASSERT returns without a value, which does not
                // compile in a lambda that returns bool.
                EXPECT_LE(Interactable(), 1) << "at " << h.engine().time();
                return sw::IsButtonInteractable(h.Find(button));
            },
            limit);
        // ASSERT leaves Press alone, not its caller. A sequence of presses therefore carries on
        // after a failure, which is why the loops below ask HasFailure() after each Cycle().
        ASSERT_TRUE(ready) << button << " never became interactable";
        h.TapObject(button);
        // The button must already be off right after its own tap, so the same press cannot be
        // taken twice.
        ASSERT_FALSE(sw::IsButtonInteractable(h.Find(button))) << button;
    }
    // Returns just after the last press, while the press is still working and the container has
    // not left. Callers wait on step->counter to know that the next round has begun.
    void Cycle() {
        Press("MachineBtn1");
        Press("OnBtn");
        Press("MachineBtn2");
    }

    swtest::Harness h;
    scene6* step = nullptr;
};

TEST_F(Scene6, StartsWithEveryButtonOffTheBeltRunningAndTheFirstCupASecondLater) {
    EXPECT_EQ(step->counter, 0);
    EXPECT_EQ(Interactable(), 0);
    EXPECT_EQ(Played(h.engine(), "EndP2"), 1);
    EXPECT_TRUE(BeltRuns());
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Alpha(h, "Lid" + std::to_string(i)), 0.0f) << i;
    // 0.95 s and then 1.05 s bracket the one second mark, so the first cup may be neither early
    // nor late by more than 0.05 s.
    h.Run(0.95f);
    EXPECT_EQ(step->counter, 0);
    h.Run(0.1f);
    EXPECT_EQ(step->counter, 1);
    // Now at 2.05 s: one second of waiting and one of rolling are over, so the cup is at its stop
    // and the belt stands still.
    h.Run(1.0f);
    EXPECT_FLOAT_EQ(h.Find("Cup1")->position().x, -4);
    EXPECT_FLOAT_EQ(h.Find("Cup2")->position().x, h.Find("Cup6")->position().x);  // the others wait
    EXPECT_FALSE(BeltRuns());
    EXPECT_EQ(Alpha(h, "Arrow1"), 1.0f);
    EXPECT_TRUE(sw::IsButtonInteractable(h.Find("MachineBtn1")));
    EXPECT_EQ(Interactable(), 1);
}

// Where everything stands at settled moments of the first cycle, timed from the press.
TEST_F(Scene6, TheGripperCarriesTheCupIntoTheMiddleMachineAndComesBackEmpty) {
    // Each row is a moment at which nothing relevant is moving, chosen a little after the motion
    // before it ends. The cup's parent shows who carries it: Rod1 while gripped, none otherwise.
    struct Moment {
        float after;  // s after pressing MachineBtn1
        const char* cupParent;
        float carriageX;
        float rodY;  // Rod1's local y
        float lever1Z, lever2Z;
        bool onBtn;
    } moments[] = {
        {0.0f, "", -3.98f, -0.65f, 0, 0, false},
        {2.5f, "Rod1", -3.98f, -1.55f, -25, 25, false},  // down and gripped
        {4.5f, "Rod1", -3.98f, -0.65f, -25, 25, false},  // lifted
        {6.7f, "", 0, -0.65f, 0, 0, false},              // in the middle machine: let go, arms open
        {9.2f, "", -3.98f, -0.65f, 0, 0, true},          // back, the on button is offered
    };
    // Just past the 2 s at which the first cup arrives and MachineBtn1 comes on, so the tap below
    // is accepted without waiting.
    h.Run(2.1f);
    sw::SceneObject* cup = h.Find("Cup1");
    // The button object is itself the carriage: its x is what travels from -3.98 to 0 and back.
    sw::SceneObject* carriage = h.Find("MachineBtn1");
    const sw::Vec3 onBelt = cup->position();
    h.TapObject("MachineBtn1");
    const float pressed = h.engine().time();
    EXPECT_EQ(Alpha(h, "Arrow1"), 0.0f);
    // Folds the angle into -180 to 180, so a lever reported at 335 degrees reads as -25 and can be
    // compared with the table.
    auto z = [](sw::SceneObject* o) { return std::remainder(o->localEulerAngles().z, 360.0f); };
    for (const Moment& m : moments) {
        // Runs up to a time counted from the press rather than for a fixed span, so frame rounding
        // in one row does not add up over the following rows.
        h.Run(pressed + m.after - h.engine().time());
        std::string at = "at +" + std::to_string(m.after);
        EXPECT_EQ(cup->parent() ? cup->parent()->name() : "", m.cupParent) << at;
        EXPECT_NEAR(carriage->position().x, m.carriageX, 1e-3f) << at;
        EXPECT_NEAR(h.Find("Rod1")->localPosition().y, m.rodY, 1e-3f) << at;
        EXPECT_NEAR(z(h.Find("Lever1")), m.lever1Z, 0.05f) << at;
        EXPECT_NEAR(z(h.Find("Lever2")), m.lever2Z, 0.05f) << at;
        EXPECT_EQ(sw::IsButtonInteractable(h.Find("OnBtn")), m.onBtn) << at;
        // Being attached to Rod1 must not make the cup jump: its world position stays what it was
        // on the belt. The exact comparison works because both sides are the same literal.
        if (m.after == 2.5f) {
            EXPECT_NEAR(cup->position().x, onBelt.x, 1e-4f) << "gripped where it stood";
            EXPECT_NEAR(cup->position().y, onBelt.y, 1e-4f) << "gripped where it stood";
        }
    }
    // Let go where it was carried to: 0.9 above the belt, 3.98 further right.
    EXPECT_NEAR(cup->position().x, onBelt.x + 3.98f, 1e-3f);
    // The 0.9 is the rod's rise from -1.55 to -0.65, and the 3.98 is the carriage's way from -3.98
    // to 0.
    EXPECT_NEAR(cup->position().y, onBelt.y + 0.9f, 1e-3f);
    EXPECT_EQ(Alpha(h, "Arrow2"), 1.0f);
}

TEST_F(Scene6, TheCupRidesWithTheCarriageAllTheWay) {
    h.Run(2.1f);
    sw::SceneObject* cup = h.Find("Cup1");
    sw::SceneObject* carriage = h.Find("MachineBtn1");
    h.TapObject("MachineBtn1");
    h.Run(4.6f);  // lifted; the carriage sets off at +5 s
    const sw::Vec3 offset = cup->position() - carriage->position();
    // 90 frames are 1.5 s, so this covers +4.6 s to +6.1 s: the start of the ride at +5 s and most
    // of it, but not the release at +6.5 s, after which the cup stays behind.
    for (int f = 0; f < 90; ++f) {
        h.Frames(1);
        sw::Vec3 now = cup->position() - carriage->position();
        EXPECT_NEAR(now.x, offset.x, 1e-4f);
        EXPECT_NEAR(now.y, offset.y, 1e-4f);
    }
    // Proves that the carriage did move during the loop. Had it stayed at -3.98, the constant
    // offset would have shown nothing.
    EXPECT_GT(carriage->position().x, -3.0f);
}

TEST_F(Scene6, TheOnButtonRunsTheMiddleMachineForTwoSecondsThenTheContainerRidesToThePress) {
    h.Run(2.1f);
    Press("MachineBtn1");
    Press("OnBtn");
    float pressed = h.engine().time();
    // Alpha of each sprite in the two states. On and off swap places, as do red and green, so
    // exactly one of each pair is visible.
    struct Lamp {
        const char* name;
        float running, idle;
    } lamps[] = {{"OnBtn", 0, 1}, {"OffBtn", 1, 0}, {"Red", 0, 1}, {"Green", 1, 0}};
    for (const Lamp& l : lamps)
        EXPECT_EQ(sw::GetSpriteColor(h.Find(l.name)), (sw::Color{1, 1, 1, l.running})) << l.name;
    // Whatever tint they had, they come back white: only their alpha tells running from idle.
    for (const Lamp& l : lamps) sw::SetSpriteColor(h.Find(l.name), {0.5f, 0.6f, 0.7f, 0.3f});
    EXPECT_EQ(Alpha(h, "Arrow2"), 0.0f);
    // Each run adds one more of these components, so after the first there is exactly one. The
    // six-cycle test below counts six.
    EXPECT_EQ(h.Find("fan")->GetComponents<LoopRotateFast>().size(), 1u);
    EXPECT_EQ(h.Find("Blink1")->GetComponents<BlinkEffect>().size(), 1u);
    EXPECT_EQ(sw::HashTween::Count(h.Find("MiddleMachine")), 1);  // the shake
    // The shake ends about a second in, while the machine itself runs on to 2 s with the belt
    // still stopped.
    h.Run(1.1f);
    EXPECT_EQ(sw::HashTween::Count(h.Find("MiddleMachine")), 0);
    EXPECT_FALSE(BeltRuns());
    h.Run(pressed + 2.05f - h.engine().time());
    for (const Lamp& l : lamps)
        EXPECT_EQ(sw::GetSpriteColor(h.Find(l.name)), (sw::Color{1, 1, 1, l.idle})) << l.name;
    EXPECT_TRUE(BeltRuns());
    // 4.05 s after the press: 2 s of machine and 2 s of riding are over.
    h.Run(2.0f);
    EXPECT_FLOAT_EQ(h.Find("Bottle1")->position().x, 4);
    EXPECT_FALSE(BeltRuns());
    EXPECT_EQ(Alpha(h, "Arrow3"), 1.0f);
    EXPECT_TRUE(sw::IsButtonInteractable(h.Find("MachineBtn2")));
    // OnBtn is fully visible again by now but must stay off. Its alpha and its being interactable
    // are separate things.
    EXPECT_FALSE(sw::IsButtonInteractable(h.Find("OnBtn")));
}

TEST_F(Scene6, TheLidShowsFourTenthsOfASecondAfterThePressWhileTheRodStillMoves) {
    h.Run(2.1f);
    Press("MachineBtn1");
    Press("OnBtn");
    ASSERT_TRUE(h.RunUntil([&] { return sw::IsButtonInteractable(h.Find("MachineBtn2")); }, 6));
    sw::SceneObject* rod = h.Find("Rod3");
    // Taken before the tap, since the rod leaves this position as soon as the press starts. That
    // is also why Press() is not used for this button.
    const sw::Vec3 rest = rod->position();
    h.TapObject("MachineBtn2");
    const float pressed = h.engine().time();
    struct Moment {
        float after;
        float lidAlpha;
        int clicks;
    } moments[] = {{0.2f, 0, 0}, {0.36f, 0, 0}, {0.44f, 1, 1}, {0.9f, 1, 1}};
    // The rows at 0.36 s and 0.44 s bracket the 0.4 s mark. Lid and click must change together
    // between them, while the rod is still away from rest.
    for (const Moment& m : moments) {
        h.Run(pressed + m.after - h.engine().time());
        std::string at = "at +" + std::to_string(m.after);
        EXPECT_EQ(sw::GetSpriteColor(h.Find("Lid1")), (sw::Color{1, 1, 1, m.lidAlpha})) << at;
        EXPECT_EQ(Played(h.engine(), "ButtonSound1"), m.clicks) << at;
        EXPECT_GT(std::fabs(rod->position().y - rest.y), 0.05f) << at << ": the rod should still be moving";
    }
    h.Run(pressed + 2.05f - h.engine().time());
    EXPECT_NEAR(rod->position().y, rest.y, 1e-4f);
    EXPECT_NEAR(rod->localPosition().y, 0.15f, 1e-4f);
    EXPECT_TRUE(BeltRuns());
    // 4.25 s after the press, just past the 4.1 s that pressing and leaving take together. The
    // next cup is called in once the container is gone.
    h.Run(2.2f);
    EXPECT_FLOAT_EQ(h.Find("Bottle1")->position().x, 10);
    EXPECT_EQ(step->counter, 2);  // the next cup is on its way
    EXPECT_EQ(sw::GetSpriteColor(h.Find("Lid2")).a, 0.0f);
}

TEST_F(Scene6, ExactlySixCyclesThenTheSeventhCallEndsTheStepWithTheCounterBackAtZero) {
    EXPECT_EQ(step->counter, 0);
    for (int n = 1; n <= 6; ++n) {
        // The counter goes up when a cup is sent in, so waiting for each value in turn would
        // expose a skipped or doubled call.
        ASSERT_TRUE(h.RunUntil([&] { return step->counter == n; }, 8)) << "cycle " << n;
        Cycle();
        ASSERT_FALSE(HasFailure()) << "cycle " << n;
    }
    // The call after the sixth container finds no cup left, so the counter goes from 6 to 0 and
    // never shows 7.
    ASSERT_TRUE(h.RunUntil([&] { return step->counter == 0; }, 6));
    EXPECT_FALSE(BeltRuns());
    // Cups stay in the middle machine and containers leave to the right. A cup stops on the belt
    // at -4 and is carried 3.98, which gives -0.02.
    struct Where {
        const char* name;
        float x;
    } where[] = {{"Cup1", -0.02f}, {"Cup6", -0.02f}, {"Bottle1", 10}, {"Bottle6", 10}};
    for (const Where& w : where) EXPECT_NEAR(h.Find(w.name)->position().x, w.x, 1e-3f) << w.name;
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Alpha(h, "Lid" + std::to_string(i)), 1.0f) << i;

    // Jump first: the celebration waits for the landing (1 s delay, 2 s jump). TaskSound9 is
    // also one of the random feedback sounds, so count from here.
    const int fanfares = Played(h.engine(), "TaskSound9");
    // 2.9 s and then 3.1 s bracket the landing at 1 + 2 = 3 s. Until then the button is in the air
    // and must not react.
    h.Run(2.9f);
    EXPECT_EQ(Played(h.engine(), "TaskSound9"), fanfares);
    EXPECT_EQ(Played(h.engine(), "StarPP1"), 0);
    EXPECT_FALSE(sw::IsButtonInteractable(h.Find("NextBtn")));
    h.Run(0.2f);
    EXPECT_EQ(h.Find("NextBtn")->position(), (sw::Vec3{5.25f, -1.25f, 0}));
    EXPECT_EQ(Played(h.engine(), "TaskSound9"), fanfares + 1);
    EXPECT_EQ(Played(h.engine(), "StarPP1"), 1);
    EXPECT_TRUE(h.Find("GreatText")->GetComponent<sw::Animator>()->enabled());
    EXPECT_TRUE(sw::IsButtonInteractable(h.Find("NextBtn")));
    EXPECT_EQ(Interactable(), 1);
    EXPECT_EQ(step->counter, 0);

    // Nothing more comes in.
    h.Run(10);
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(h.Find("Bottle" + std::to_string(i))->position().x, 10, 1e-3f);
    // The celebration is a single event: ten seconds later neither sound has played again.
    EXPECT_EQ(Played(h.engine(), "TaskSound9"), fanfares + 1);
    EXPECT_EQ(Played(h.engine(), "StarPP1"), 1);
}

TEST_F(Scene6, TheWheelsPauseWheneverTheBeltStopsAndResumeWhereTheyPaused) {
    std::vector<sw::SceneObject*> wheels = step->Wheels;
    ASSERT_FALSE(wheels.empty());
    // Each row: run until the belt is in that state, then check the wheels over a while.
    struct Phase {
        const char* what;
        const char* press;  // pressed first, "" for none
        bool runs;
    } phases[] = {
        {"cup rolling in", "", true},
        {"waiting for machine 1", "", false},
        {"gripper working", "MachineBtn1", false},
        {"container riding", "OnBtn", true},
        {"waiting for the press", "", false},
        {"container leaving", "MachineBtn2", true},
    };
    for (const Phase& p : phases) {
        // An empty string means the row only waits. Otherwise Press() first waits for the button
        // to come on, which may itself pass through other belt states.
        if (*p.press) Press(p.press);
        ASSERT_TRUE(h.RunUntil([&] { return BeltRuns() == p.runs; }, 12)) << p.what;
        h.Frames(2);
        float before = wheels[0]->eulerAngles().z;
        h.Run(0.3f);
        // If the belt changed during the 0.3 s, the wheels turned for part of it, and neither
        // expectation below would hold.
        if (BeltRuns() != p.runs) continue;  // the phase ended meanwhile
        // The shortest turn between the two angles. At about 350 degrees a second, 0.3 s gives
        // some 105 degrees, well under the 180 at which the result would fold over.
        float turned = std::fabs(std::remainder(wheels[0]->eulerAngles().z - before, 360.0f));
        for (auto* w : wheels) EXPECT_EQ(sw::HashTween::IsPaused(w), !p.runs) << p.what << " " << w->name();
        if (p.runs) {
            EXPECT_GT(turned, 30.0f) << p.what;
        } else {
            EXPECT_EQ(turned, 0.0f) << p.what;
        }
    }
}

TEST_F(Scene6, AResumedWheelGoesOnFromTheAngleItStoppedAt) {
    sw::SceneObject* w = step->Wheels[0];
    h.Run(1.5f);  // rolling with the first cup
    ASSERT_TRUE(h.RunUntil([&] { return !BeltRuns(); }, 2));
    float paused = w->eulerAngles().z;
    h.Run(1.0f);
    EXPECT_EQ(w->eulerAngles().z, paused);
    // Called directly, outside the normal sequence, so that the wheel resumes at a known moment
    // and its very first frame can be measured.
    step->ConveyerPlay();
    h.Frames(1);
    float step1 = std::remainder(w->eulerAngles().z - paused, 360.0f);
    EXPECT_LT(step1, 0.0f);  // clockwise, from where it stood
    // One frame at 350 degrees a second is about 5.8 degrees, with 0.5 to spare. A larger step
    // would mean the wheel jumped instead of going on.
    EXPECT_GT(step1, -350.0f / 60 - 0.5f);
}

// Six runs stack six fan spinners and six blinkers. The fan's requests are all the same, so
// it keeps one spin at its one speed; the lamp has six routines writing on and off at random,
// so it flickers more often than with one, but at a steady rate that does not keep growing.
TEST_F(Scene6, AfterSixCyclesTheFanKeepsOneSpeedAndTheLampFlickersAtASteadyRate) {
    sw::SceneObject* fan = h.Find("fan");
    sw::SceneObject* lamp = h.Find("Blink1");
    // Sums the turn frame by frame over one second. Comparing just the first and last angle would
    // fold a turn of -350 degrees into +10. Measuring moves the scene on by that second.
    auto spinRate = [&] {
        float turned = 0, last = fan->eulerAngles().z;
        for (int f = 0; f < 60; ++f) {
            h.Frames(1);
            turned += std::remainder(fan->eulerAngles().z - last, 360.0f);
            last = fan->eulerAngles().z;
        }
        return -turned;  // degrees in one second, clockwise
    };
    // Counts the frames on which the alpha differs from the frame before, so several writes within
    // one frame count as one change at most.
    auto flickerRate = [&](float seconds) {
        int changes = 0;
        float last = sw::GetSpriteColor(lamp).a;
        int frames = int(seconds * 60);
        for (int f = 0; f < frames; ++f) {
            h.Frames(1);
            sw::Color c = sw::GetSpriteColor(lamp);
            EXPECT_TRUE(c.a == 0 || c.a == 1);
            EXPECT_EQ(c.r + c.g + c.b, 3.0f);
            changes += c.a != last;
            last = c.a;
        }
        return float(changes) / seconds;
    };
    for (int n = 1; n <= 6; ++n) {
        ASSERT_TRUE(h.RunUntil([&] { return step->counter == n; }, 8));
        Cycle();
        ASSERT_FALSE(HasFailure()) << "cycle " << n;
        // Measures the speed with a single spinner as the baseline. The 1.5 s this takes fit
        // before the second cup is sent in.
        if (n == 1) {
            h.Run(0.5f);
            EXPECT_NEAR(spinRate(), 350, 2) << "one spinner";
        }
    }
    EXPECT_EQ(fan->GetComponents<LoopRotateFast>().size(), 6u);
    EXPECT_EQ(lamp->GetComponents<BlinkEffect>().size(), 6u);
    // Six spinner components, yet a single tween on the fan. Six tweens turning it together would
    // make it faster with every cycle.
    EXPECT_EQ(sw::HashTween::Count(fan), 1);
    EXPECT_NEAR(spinRate(), 350, 2) << "six spinners";
    const float early = flickerRate(20);
    h.Run(240);
    EXPECT_NEAR(spinRate(), 350, 2) << "six spinners, four minutes on";
    const float late = flickerRate(20);
    for (float r : {early, late}) {
        EXPECT_GT(r, 3.0f);  // one blinker changes about twice a second; six clearly more
        EXPECT_LT(r, 12.0f);
    }
    EXPECT_LT(std::fabs(late - early), 2.5f);
    EXPECT_EQ(lamp->GetComponents<BlinkEffect>().size(), 6u);
}

// Showing and hiding keep the sprite's own tint: only alpha changes (the lamps, the on/off
// pair and the lids are white).
TEST_F(Scene6, ArrowsShowAndHideThroughTheirAlphaOnly) {
    // A tint that is not white, because code that wrote plain white on showing or hiding would go
    // unnoticed on a white sprite. The zero alpha starts all three arrows hidden.
    const sw::Color tint{1, 0.8f, 0.3f, 0};
    for (const char* a : {"Arrow1", "Arrow2", "Arrow3"}) sw::SetSpriteColor(h.Find(a), tint);
    struct Moment {
        const char* press;
        const char* shown;
    } moments[] = {{"", "Arrow1"}, {"MachineBtn1", "Arrow2"}, {"OnBtn", "Arrow3"}};
    for (const Moment& m : moments) {
        if (*m.press) Press(m.press);
        ASSERT_TRUE(h.RunUntil([&] { return sw::GetSpriteColor(h.Find(m.shown)).a > 0; }, 12)) << m.shown;
        for (const char* a : {"Arrow1", "Arrow2", "Arrow3"}) {
            sw::Color c = sw::GetSpriteColor(h.Find(a));
            // Compares the full colour of all three arrows, so this also checks that the arrows
            // not on offer are hidden.
            EXPECT_EQ(c, (sw::Color{tint.r, tint.g, tint.b, std::string(a) == m.shown ? 1.0f : 0.0f}))
                << a << " when " << m.shown << " is offered";
        }
    }
}

}  // namespace

namespace {

TEST_F(Scene6, EveryTimedActionEndsNeitherEarlyNorLate) {
    auto on = [this](sw::SceneObject* b) { return [b] { return sw::IsButtonInteractable(b); }; };
    // The lambda keeps the pointer, not a copy of the text, so it must be given a string literal
    // or something else that outlives the run.
    auto tap = [this](const char* name) { return [this, name] { h.TapObject(name); }; };
    auto turnedTo = [](const sw::SceneObject* o, float z) {
        return std::fabs(std::remainder(o->localEulerAngles().z - z, 360.0f)) < 1e-3f;
    };
    // The loop only builds the list. Nothing is tapped and no time passes until ExpectEachOnTime
    // at the end.
    std::vector<swtest::TimedAction> run;
    for (int n = 1; n <= scene6::kCups; ++n) {
        sw::SceneObject* cup = step->Cups[std::size_t(n - 1)];
        sw::SceneObject* lid = step->Bottles[std::size_t(n - 1)]->GetChild(0);
        const std::string c = " (cup " + std::to_string(n) + ")";
        // The first comes 1 s after the start; each next one when the container before it has
        // left (4.1 s of pressing and leaving, 0.4 s of it before the lid shows).
        run.push_back({"rolls in" + c, n == 1 ? 2.0f : 4.7f, on(step->MachineBtn1)});
        // cup and lid are captured by value because they are locals of the loop body and the
        // conditions are called after it has ended. The [&] lambdas below use only things that
        // live as long as the test.
        run.push_back({"the rod goes down and grips" + c, 1,
                       [this, cup] { return cup->parent() == step->Rod1; }, tap("MachineBtn1")});
        run.push_back({"arm 1 closes" + c, 1, [&] { return turnedTo(step->Lever1, -25); }});
        // Arm 2 turns during the same second as arm 1, not after it: 1 + 1 + 4.5 s gives the
        // release at +6.5 s.
        run.push_back({"arm 2 closes" + c, 1, [&] { return turnedTo(step->Lever2, 25); }, {}, true});
        // The 2 s wait starts at the grip, and the arms have used up its first second. That leaves
        // 1 + 1 + 1 + 1.5 = 4.5 s.
        run.push_back({"up (2 s wait, 1 s), across (1 s wait, 1.5 s), let go" + c, 4.5f,
                       [cup] { return cup->parent() == nullptr; }});
        run.push_back({"the carriage comes back (1 s wait, 1.5 s)" + c, 2.5f, on(step->OnBtn)});
        run.push_back({"the middle machine runs, the container rides to the press" + c, 4,
                       on(step->MachineBtn2), tap("OnBtn")});
        run.push_back({"the lid shows" + c, 0.4f, [lid] { return sw::GetSpriteColor(lid).a == 1; },
                       tap("MachineBtn2")});
    }
    // 3.7 s is the 4.1 s of pressing and leaving less the 0.4 s already spent until the lid
    // showed. Adding a second of rolling in gives the 4.7 s used for later cups.
    run.push_back(
        {"the last container leaves, the next button jumps in (1 s wait, 2 s)", 3.7f + 3, on(step->NextBtn)});
    swtest::ExpectEachOnTime(h, run);
}

}  // namespace
