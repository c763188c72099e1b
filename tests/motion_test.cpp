// The decorative motion components: their hash tweens, the per-frame movers, the blink
// routines, the background scroller and the finger-turned prop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "interaction/BlinkEffect.h"
#include "interaction/DownArrowEffect.h"
#include "interaction/LeftArrowEffect.h"
#include "interaction/LoopRotateFast.h"
#include "interaction/RightArrowEffect.h"
#include "interaction/Rotate.h"
#include "interaction/UpArrowEffect.h"
#include "interaction/bgScrollling.h"
#include "platform/components/Material.h"
#include "platform/components/ParticleSystem.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/ToolkitSprite.h"
#include "platform/tween/HashTween.h"
#include "support/Harness.h"

using sw::Color;
using sw::Vec3;
using swtest::Harness;

namespace {

// Carries both kinds of sprite, so a component under test can be added whichever of the two it
// colours.
const std::string kProp = R"({"objects": [
  {"name": "Prop", "components": [{"type": "SpriteRenderer"}, {"type": "ToolkitSprite"}]}
]})";

// Clockwise turn from `from` to `to` in degrees, in [0, 360).
float Clockwise(float from, float to) {
    // Adding 720 keeps the argument of fmod positive for angles in [0, 360). From 10 to 350 gives
    // 380, so 20 degrees clockwise; a small turn the other way reads as nearly 360.
    return std::fmod(from - to + 720.0f, 360.0f);
}

// Samples the object for `seconds`, one frame at a time.
template <class F>
void Sample(Harness& h, float seconds, F each) {
    // The end is fixed from the engine's clock before the first frame. The callback runs after
    // each frame, so it never sees the state from before sampling.
    float end = h.engine().time() + seconds;
    while (h.engine().time() < end) {
        h.Frames(1);
        each();
    }
}

// Use it on a fresh Harness. The position is set before the component is added, so a component
// that remembers its start finds the right one. The load is checked with EXPECT because ASSERT
// cannot be used in a function that returns a value.
template <class T>
sw::SceneObject* PropWith(Harness& h, Vec3 at) {
    EXPECT_TRUE(h.LoadText(kProp));
    sw::SceneObject* o = h.Find("Prop");
    o->setPosition(at);
    o->AddComponent<T>();
    return o;
}

}  // namespace

TEST(ArrowEffects, BobBetweenTheStartAndATargetInThePlaneZeroAndBack) {
    struct Case {
        const char* name;
        sw::SceneObject* (*make)(Harness&, Vec3);
        Vec3 step;  // target minus start in x and y
    };
    const Case cases[] = {
        {"DownArrowEffect", &PropWith<DownArrowEffect>, {0, -0.2f, 0}},
        {"UpArrowEffect", &PropWith<UpArrowEffect>, {0, 0.2f, 0}},
        {"LeftArrowEffect", &PropWith<LeftArrowEffect>, {0.2f, 0, 0}},
        {"RightArrowEffect", &PropWith<RightArrowEffect>, {-0.2f, 0, 0}},
    };
    // The start lies off the plane z = 0, so the move in depth is large enough to measure progress
    // by.
    const Vec3 start{2, 3, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        sw::SceneObject* o = c.make(h, start);
        const Vec3 target{start.x + c.step.x, start.y + c.step.y, 0};
        // Both begin at the opposite end of the range, so only sampled positions can bring them to
        // the values expected below.
        float lowZ = 5, highZ = 0;
        int trips = 0;  // frames near the target
        Sample(h, 2.1f, [&] {
            Vec3 p = o->position();
            // Every point lies on the segment from the start to the target.
            float t = (start.z - p.z) / start.z;
            // t is the share of the way covered, taken from z alone: z = 2.5 gives 0.5, and the
            // down arrow must then be at x = 2, y = 2.9. The margins allow for float rounding.
            EXPECT_GE(t, -1e-4f);
            EXPECT_LE(t, 1 + 1e-4f);
            EXPECT_NEAR(p.x, start.x + c.step.x * t, 1e-3f);
            EXPECT_NEAR(p.y, start.y + c.step.y * t, 1e-3f);
            lowZ = std::min(lowZ, p.z);
            highZ = std::max(highZ, p.z);
            trips += (p - target).length() < 0.05f;
        });
        EXPECT_NEAR(lowZ, 0, 0.05f);
        EXPECT_NEAR(highZ, 5, 0.05f);
        EXPECT_GT(trips, 1);
        // One tween still belongs to the object after two seconds: the bobbing has neither ended
        // nor piled up a new tween for each trip.
        EXPECT_EQ(sw::HashTween::Count(o), 1);
    }
}

TEST(SpinningComponents, TurnClockwiseAtTheirSpeedAndLeaveTheOtherAxes) {
    struct Case {
        const char* type;
        float degreesPerSecond;
        // Only Rotation has one: its wheel goes from 30 to 35 before the steady turn is measured.
        float tilt;  // the turn given at start
    };
    for (Case c : {Case{"LoopRotate", 45, 0}, Case{"LoopRotateFast", 350, 0}, Case{"Rotation", 20, 5}}) {
        SCOPED_TRACE(c.type);
        Harness h;
        ASSERT_TRUE(h.LoadText(std::string(R"({"objects": [{"name": "Wheel", "rotation": [0, 0, 30],
            "components": [{"type": ")") +
                               c.type + R"("}]}]})"));
        sw::SceneObject* w = h.Find("Wheel");
        h.Frames(1);  // started, the tilt given
        float before = w->eulerAngles().z;
        // The first frame may already include some turning, so up to one frame's worth is allowed:
        // 45 / 60 + 0.5 = 1.25 degrees for LoopRotate. A turn the wrong way would read as nearly
        // 360 and fail.
        EXPECT_LE(Clockwise(30 + c.tilt, before), c.degreesPerSecond / 60 + 0.5f);
        h.Run(0.5f);
        // Half a second keeps even the fastest wheel at 175 degrees, below a full turn, so
        // Clockwise cannot mistake one lap for another.
        EXPECT_NEAR(Clockwise(before, w->eulerAngles().z), c.degreesPerSecond * 0.5f, 2.0f);
        EXPECT_NEAR(w->eulerAngles().x, 0, 1e-3f);
        EXPECT_NEAR(w->eulerAngles().y, 0, 1e-3f);
    }
}

TEST(SpinningComponents, PausedWheelResumesWhereItStopped) {
    Harness h;
    sw::SceneObject* w = PropWith<LoopRotateFast>(h, {0, 0, 0});
    h.Run(0.5f);
    sw::HashTween::Pause(w);
    float stopped = w->eulerAngles().z;
    h.Run(1.0f);
    EXPECT_NEAR(w->eulerAngles().z, stopped, 1e-3f);
    sw::HashTween::Resume(w);
    h.Frames(1);
    // One frame after resuming, the wheel has moved about 5.8 degrees. Had the paused second been
    // caught up, it would have gone 350 degrees further.
    EXPECT_NEAR(Clockwise(stopped, w->eulerAngles().z), 350.0f / 60, 1.0f);
    h.Run(0.5f);
    // The extra sixtieth is the single frame already run since the resume: 350 * (0.5 + 1/60) is
    // about 181 degrees.
    EXPECT_NEAR(Clockwise(stopped, w->eulerAngles().z), 350.0f * (0.5f + 1.0f / 60), 3.0f);
}

TEST(SpinningComponents, ButtonEffectWobblesBetweenPlusAndMinusFive) {
    Harness h;
    ASSERT_TRUE(h.LoadText(R"({"objects": [{"name": "Btn", "components": [{"type": "ButtonEffect"}]}]})"));
    sw::SceneObject* b = h.Find("Btn");
    float low = 0, high = 0;
    Sample(h, 1.5f, [&] {
        float z = b->eulerAngles().z;
        // Brings the angle to a signed one, so a reading of 355 counts as -5 and not as the
        // highest value.
        if (z > 180) z -= 360;
        low = std::min(low, z);
        high = std::max(high, z);
    });
    EXPECT_NEAR(low, -5, 0.5f);
    EXPECT_NEAR(high, 5, 0.5f);
}

TEST(ScaleComponents, ScaleOnlyTheirAxesAndReturn) {
    Harness h;
    // The arrow has a different scale on each axis, so writing one scale to all three, or
    // resetting y and z to 1, would show.
    ASSERT_TRUE(h.LoadText(R"({"objects": [
      {"name": "Arrow", "scale": [1, 2, 3], "components": [{"type": "ArrowEffect"}]},
      {"name": "Button", "scale": [1, 1, 3], "components": [{"type": "ScaleBtnEffect"}]}]})"));
    sw::SceneObject* a = h.Find("Arrow");
    sw::SceneObject* b = h.Find("Button");
    float aLow = 1, aHigh = 0, bHigh = 0;
    Sample(h, 2.0f, [&] {
        EXPECT_NEAR(a->localScale().y, 2, 1e-5f);
        EXPECT_NEAR(a->localScale().z, 3, 1e-5f);
        EXPECT_NEAR(b->localScale().z, 3, 1e-5f);
        // The button grows evenly in the plane: x and y stay equal in every frame while z keeps
        // its 3.
        EXPECT_NEAR(b->localScale().x, b->localScale().y, 1e-5f);
        aLow = std::min(aLow, a->localScale().x);
        aHigh = std::max(aHigh, a->localScale().x);
        bHigh = std::max(bHigh, b->localScale().x);
    });
    EXPECT_NEAR(aLow, 0.98f, 1e-3f);
    EXPECT_NEAR(aHigh, 1.0f, 1e-3f);
    // Only a lower limit: the button has to reach 1.1 at some frame, while the arrow's range is
    // pinned at both ends.
    EXPECT_GE(bHigh, 1.1f - 1e-3f);
}

TEST(RotateComponent, TurnsTheSameAnglePerSecondAtThirtyAndSixtyFrames) {
    for (int fps : {30, 60}) {
        SCOPED_TRACE(fps);
        Harness h;
        ASSERT_TRUE(h.LoadText(R"({"objects": [{"name": "Fan", "rotation": [10, 20, 30],
            "components": [{"type": "Rotate"}]}]})"));
        sw::SceneObject* f = h.Find("Fan");
        // Two seconds of game time at either rate, in 60 or 120 steps. From 20 degrees the fan
        // must reach 220, so 100 degrees a second; a fixed turn per frame would give twice the
        // angle at 60.
        for (int i = 0; i < fps * 2; ++i) h.engine().Step(1.0f / float(fps));
        // The component keeps its own running angle, which has to agree with the object's.
        EXPECT_NEAR(f->GetComponent<Rotate>()->angle.y, 220, 0.05f);
        EXPECT_NEAR(f->eulerAngles().y, 220, 0.05f);
        EXPECT_NEAR(f->eulerAngles().x, 10, 1e-4f);
        EXPECT_NEAR(f->eulerAngles().z, 30, 1e-4f);
    }
}

TEST(ScrollScriptComponent, MovesAlongItsOwnAxes) {
    Harness h;
    ASSERT_TRUE(h.LoadText(R"({"objects": [{"name": "Cloud", "position": [1, 1, 2], "rotation": [0, 0, 90],
        "components": [{"type": "ScrollScript", "speed": [2, 1], "direction": [1, -1]}]}]})"));
    // Speed times direction is (2, -1) per second along the object's own axes. After one second,
    // own x adds 2 to world y (1 to 3), and own y, being -1 along world -x, adds 1 to world x (1
    // to 2).
    for (int i = 0; i < 60; ++i) h.engine().Step(1.0f / 60);
    Vec3 p = h.Find("Cloud")->position();
    // Own x is world +y and own y is world -x after the quarter turn.
    EXPECT_NEAR(p.x, 2, 1e-3f);
    EXPECT_NEAR(p.y, 3, 1e-3f);
    EXPECT_NEAR(p.z, 2, 1e-5f);
}

TEST(BlinkRoutines, ReadyEffectBlinksItsToolkitSpriteEveryFifthOfASecond) {
    Harness h;
    // The starting grey differs from both blink colours, so the probe at 0.1 proves that nothing
    // is written before the first fifth of a second is over.
    ASSERT_TRUE(h.LoadText(R"({"objects": [{"name": "Ready",
        "components": [{"type": "SpriteRenderer", "color": [1, 0, 0, 1]},
                       {"type": "ToolkitSprite", "color": [0.5, 0.5, 0.5, 0.5]}, {"type": "ReadyEffect"}]}]})"));
    sw::SceneObject* o = h.Find("Ready");
    auto colour = [&] { return o->GetComponent<sw::ToolkitSprite>()->color; };
    struct Probe {
        float at;
        Color expect;
    };
    // The probes sit in the middle of the phases, a tenth of a second from any change: shown from
    // 0.2 to 0.4, hidden from 0.4 to 0.6, and so on. The pair after 2 seconds shows that the
    // rhythm goes on.
    for (Probe p :
         {Probe{0.1f, {0.5f, 0.5f, 0.5f, 0.5f}}, Probe{0.3f, Color::Shown()}, Probe{0.5f, Color::Hidden()},
          Probe{0.7f, Color::Shown()}, Probe{2.1f, Color::Hidden()}, Probe{2.3f, Color::Shown()}}) {
        // Run takes a length of time, so each probe runs only the remainder up to its moment; the
        // list must stay in rising order.
        h.Run(p.at - h.engine().time());
        EXPECT_EQ(colour(), p.expect) << "at " << p.at;
    }
    EXPECT_EQ(sw::GetSpriteColor(o), Color(1, 0, 0, 1));  // the plain sprite is not its concern
}

TEST(BlinkRoutines, BlinkEffectAlternatesWithRandomWaitsOfAtMostASecond) {
    Harness h;
    sw::SceneObject* o = PropWith<BlinkEffect>(h, {0, 0, 0});
    auto* blink = o->GetComponent<BlinkEffect>();
    std::vector<int> runs;  // frames per shown or hidden phase
    bool shown = false;
    int run = 0, phases = 0;
    // One frame starts the component. Its first phase is hidden, which is why `shown` begins as
    // false.
    h.Frames(1);
    EXPECT_EQ(sw::GetSpriteColor(o), Color::Hidden());
    Sample(h, 20.0f, [&] {
        EXPECT_GE(blink->time, 0.0f);
        EXPECT_LE(blink->time, 1.0f);
        Color c = sw::GetSpriteColor(o);
        // A failed ASSERT here leaves only this call of the lambda; the sampling itself goes on.
        ASSERT_TRUE(c == Color::Shown() || c == Color::Hidden());
        if ((c == Color::Shown()) != shown) {
            // The phase already under way when sampling began is left out, since its first frame
            // was not counted.
            if (phases++ > 0) runs.push_back(run);
            shown = !shown;
            run = 0;
        }
        // Runs after the reset too, so the frame on which the colour changes counts as the first
        // of the new phase.
        ++run;
    });
    // With waits of at most a second, 20 seconds hold about 20 phases or more; fewer than 16 would
    // mean that the blinking stalled.
    ASSERT_GT(runs.size(), 15u);
    // A full second is 60 frames, and one more is allowed because a wait ends only on the frame
    // after it has run out.
    EXPECT_LE(*std::max_element(runs.begin(), runs.end()), 61);
    // Random waits: the phases are not all alike.
    EXPECT_GT(*std::max_element(runs.begin(), runs.end()), *std::min_element(runs.begin(), runs.end()) + 10);
}

TEST(BackgroundScroller, OffsetFollowsGameTimeWrapsAndIsRestoredOnDisable) {
    // Materials are shared by name, so this is the one the scene's sprites will use. Its offset
    // must be set before the scene starts, for the scroller to find a value worth restoring.
    sw::Material& m = sw::Material::Get("scroller_test");
    m.mainTextureOffset = {0.3f, 0.7f};
    Harness h;
    // "Other" has the same material but no scroller. The two particle objects are there to be
    // found by name, and partical1 begins at order 3 so that the change to 50 shows.
    ASSERT_TRUE(h.LoadText(R"({"objects": [
      {"name": "Bg", "components": [{"type": "SpriteRenderer", "material": "scroller_test"},
                                    {"type": "bgScrollling", "speed": 0.1}]},
      {"name": "Other", "components": [{"type": "SpriteRenderer", "material": "scroller_test"}]},
      {"name": "collision", "components": [{"type": "ParticleSystem"}]},
      {"name": "partical1", "components": [{"type": "ParticleSystem", "sortingOrder": 3}]}]})"));
    auto* bg = h.Find("Bg")->GetComponent<bgScrollling>();
    // A single step of 5 seconds at speed 0.1 gives the offset 0.5. The offset is computed from
    // the time and not added to the old one: x does not start from 0.3, and y becomes 0.
    h.engine().Step(5.0f);
    EXPECT_EQ(bg->savedOffset, sw::Vec2(0.3f, 0.7f));
    EXPECT_EQ(m.mainTextureOffset, sw::Vec2(0.5f, 0));
    // The second sprite sees the new offset too, so the scroller writes to the shared material and
    // not to a private copy.
    EXPECT_EQ(h.Find("Other")->GetComponent<sw::SpriteRenderer>()->sharedMaterial()->mainTextureOffset,
              sw::Vec2(0.5f, 0));
    EXPECT_EQ(h.log().back(), "X1 :0.5");
    for (const char* name : {"collision", "partical1"}) {
        auto* ps = h.Find(name)->GetComponent<sw::ParticleSystem>();
        EXPECT_EQ(ps->sortingOrder, 50) << name;
        EXPECT_EQ(ps->playCount(), 1) << name;
    }
    h.engine().Step(2.5f);
    EXPECT_EQ(h.log().back(), "X1 :0.75");
    // Ten seconds in all make an offset of 1.0, which wraps to 0.
    h.engine().Step(2.5f);
    EXPECT_EQ(m.mainTextureOffset, sw::Vec2(0, 0));
    EXPECT_EQ(h.log().back(), "X1 :0");

    // The material outlives the scroller and other sprites use it, so disabling must put the saved
    // offset back.
    bg->setEnabled(false);
    EXPECT_EQ(m.mainTextureOffset, sw::Vec2(0.3f, 0.7f));
}

TEST(RotateAxixComponent, TurnsWithTheFingerAroundItsCentreWithoutJumping) {
    Harness h;
    ASSERT_TRUE(h.LoadText(R"({"objects": [{"name": "Knob", "position": [1, 0, 0], "rotation": [0, 0, 30],
        "components": [{"type": "BoxCollider", "size": [3, 3, 1]}, {"type": "RotateAxix"}]}]})"));
    sw::SceneObject* k = h.Find("Knob");
    h.Frames(1);
    // A point one unit from the knob's centre at (1, 0). The box reaches 1.5 from its centre, so
    // the point stays on the knob at whatever angle either has.
    auto angleAt = [&](float deg) {
        float r = deg * sw::kDeg2Rad;
        return Vec3{1 + std::cos(r), std::sin(r), 0};
    };
    // Pressed and held still: it does not turn.
    h.PointerAt(angleAt(0), true);
    // The finger is at 0 degrees and the knob at 30: a component that copied the finger's angle
    // would jump to 0 here.
    h.Frames(5);
    EXPECT_TRUE(h.Logged("123"));
    EXPECT_NEAR(k->eulerAngles().z, 30, 1e-3f);
    // A quarter turn of the finger around the centre turns it a quarter.
    for (int d = 10; d <= 90; d += 10) {
        h.PointerAt(angleAt(float(d)), true);
        h.Frames(1);
        // The 30 degrees between finger and knob at the press are kept throughout: finger at 10
        // gives 40, finger at 90 gives 120.
        EXPECT_NEAR(k->eulerAngles().z, 30 + float(d), 1e-2f);
    }
    // The release needs a frame of its own. Without it the next position would count as the same
    // drag and turn the knob by another 110 degrees.
    h.PointerAt(angleAt(90), false);
    h.Frames(1);
    // A new press elsewhere on it keeps the angle it has.
    h.PointerAt(angleAt(200), true);
    h.Frames(3);
    EXPECT_NEAR(k->eulerAngles().z, 120, 1e-2f);
    // One line for each press: the frames in which the finger was held or moved add none.
    EXPECT_EQ(h.CountLogged("123"), 2);
}

TEST(MotionComponents, EveryOneCanBePlacedByContentUnderItsName) {
    const char* names[] = {"ArrowEffect",       "DownArrowEffect", "UpArrowEffect",  "LeftArrowEffect",
                           "RightArrowEffect",  "ButtonEffect",    "ScaleBtnEffect", "LoopRotate",
                           "LoopRotateFast",    "Rotation",        "Rotate",         "ScrollScript",
                           "BlinkEffect",       "ReadyEffect",     "RotateAxix",     "Drag",
                           "DragScene1",        "DragScene2",      "DragScene3",     "DragScene7",
                           "DragMixIngredients"};
    // Each object is named after its component type, so one string serves for finding both. The
    // two sprites are there for components that need either kind.
    std::string objects;
    for (const char* n : names)
        objects += std::string(objects.empty() ? "" : ",") + R"({"name": ")" + n +
                   R"(", "components": [{"type": "SpriteRenderer"}, {"type": "ToolkitSprite"}, {"type": ")" +
                   n + R"("}]})";
    Harness h;
    ASSERT_TRUE(h.LoadText(R"({"objects": [)" + objects + "]}"));
    h.Run(1.0f);
    // A component that fails while starting or updating is reported by its first error, not just
    // by a missing object.
    EXPECT_FALSE(h.engine().failed()) << h.engine().firstError();
    for (const char* n : names) EXPECT_NE(h.Find(n)->GetComponent(n), nullptr) << n;
}

TEST(MotionComponents, ShowcaseMotionPageOpensWithItsButtonAndCanBeTried) {
    Harness h;
    ASSERT_TRUE(h.Load("showcase"));
    h.Frames(1);
    EXPECT_EQ(h.Find("Drag"), nullptr);  // the page starts closed
    auto tapSounds = [&] {
        return std::count_if(h.engine().events.begin(), h.engine().events.end(),
                             [](const sw::Engine::Event& e) { return e.name == "TapSound"; });
    };
    h.TapObject("TapButton");
    // This tap shows that the button works while nothing covers it, and gives the count that must
    // stay unchanged later.
    ASSERT_EQ(tapSounds(), 1);
    h.TapObject("MotionButton");
    ASSERT_NE(h.Find("Drag"), nullptr);
    h.Run(2.0f);
    EXPECT_FALSE(h.engine().failed()) << h.engine().firstError();

    sw::SceneObject* item = h.Find("Drag");
    Vec3 from = item->position();
    h.Drag(from, from + Vec3{-1, 0.5f, 0});
    EXPECT_NEAR(item->position().x, from.x - 1, 1e-3f);
    sw::SceneObject* knob = h.Find("RotateAxix");
    Vec3 c = knob->position();
    // Press to the right of the centre, then move above it at the same distance: a quarter turn,
    // so the knob goes from 0 to 90.
    h.PointerAt(c + Vec3{0.6f, 0, 0}, true);
    h.Frames(1);
    h.PointerAt(c + Vec3{0, 0.6f, 0}, true);
    h.Frames(1);
    // The finger is lifted before the next tap, which has to begin as a press of its own.
    h.PointerAt(c + Vec3{0, 0.6f, 0}, false);
    h.Frames(1);
    EXPECT_NEAR(knob->eulerAngles().z, 90, 0.1f);

    // The page's backdrop takes presses, so the showcase's own button beneath stays untouched.
    h.TapObject("TapButton");
    EXPECT_EQ(tapSounds(), 1);
    // The same button closes the page, so it must stay within reach while the backdrop covers the
    // others.
    h.TapObject("MotionButton");
    EXPECT_EQ(h.Find("Drag"), nullptr);
}
