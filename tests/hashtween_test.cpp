// Hash tweens: the delivery drive and the passing car (replacement rule, pause and resume,
// speed-derived lengths, completions by name), loops, multi-turn spins, named axes, shake,
// and ownership by the object and the scene.
#include "platform/tween/HashTween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "support/Harness.h"

using namespace sw;
using swtest::Harness;

namespace {
// A completion target: counts its calls and notes when they came.
class HashCallee : public Component {
public:
    int busOut = 0, carReposition = 0, arrived = 0;
    // Shared by BusOut and CarReposition in order of arrival; Arrived notes no time.
    std::vector<float> times;
    void BusOut() {
        ++busOut;
        times.push_back(Time::time());
    }
    void CarReposition() {
        ++carReposition;
        times.push_back(Time::time());
        // Puts the car back at the start of its run, so the driver's next request has the full
        // distance to cross again.
        FindObject("Car")->setPosition({41, -2.3f, 0});
    }
    void Arrived() { ++arrived; }
};
// Started a tween and may be removed.
class HashStarter : public Component {};
// Requests the passing car's crossing every frame, as the step-8 controller does.
class CarDriver : public Component {
public:
    SceneObject *car = nullptr, *tyre = nullptr, *target = nullptr;
    int requests = 0, started = 0;
    // The time of the first Update that had a car; negative until then.
    float first = -1;
    void Update() override {
        // The test sets the pointers after adding the component, so an Update without a car does
        // nothing.
        if (!car) return;
        if (first < 0) first = Time::time();
        ++requests;
        // MoveTo tells whether it began a tween. A request equal to the running one is dropped, so
        // `started` counts crossings while `requests` counts frames.
        started += HashTween::MoveTo(car, {.position = Vec3{-15, -2.3f, 0},
                                           .speed = 5,
                                           .easeType = Ease::Linear,
                                           .onComplete = "CarReposition",
                                           .onCompleteTarget = target});
        HashTween::RotateTo(
            tyre, {.z = 2100.0f, .speed = 300, .easeType = Ease::Linear, .loopType = LoopType::Loop});
    }
};
}  // namespace

// Completions find their method by the name given here, so these strings must match those passed
// as onComplete.
SW_COMPONENT(HashCallee) {
    t.method("BusOut", &HashCallee::BusOut)
        .method("CarReposition", &HashCallee::CarReposition)
        .method("Arrived", &HashCallee::Arrived);
}
SW_COMPONENT(HashStarter) {}
SW_COMPONENT(CarDriver) {}

namespace {

// One engine frame; where a test allows a tolerance of kFrame, it is because a tween can end only
// on a frame.
constexpr float kFrame = 1.0f / 60.0f;
const char* kEmpty = R"({"objects": []})";

struct HashFixture : ::testing::Test {
    Harness h;
    SceneObject* ctrl = nullptr;
    HashCallee* callee = nullptr;
    void SetUp() override {
        // The empty scene is loaded first, so that objects made by the tests belong to a scene and
        // can end with it.
        h.LoadText(kEmpty, "first");
        ctrl = h.engine().CreateObject("scene8");
        callee = ctrl->AddComponent<HashCallee>();
    }
    SceneObject* Make(const std::string& name, Vec3 at = {}) {
        SceneObject* o = h.engine().CreateObject(name);
        o->setPosition(at);
        return o;
    }
};

// The step-8 drive, as its controller issues it.
struct Drive {
    SceneObject *camera, *tyre1, *tyre2, *ctrl;
    void Resume() {
        for (auto* o : {camera, tyre1, tyre2}) HashTween::Resume(o);
    }
    void Up() {
        for (auto* o : {camera, tyre1, tyre2}) HashTween::Pause(o);
    }
    // Returns whether the camera's move began; the results for the tyres are ignored.
    bool Right() {
        // Resuming comes first: after a release the equal request below is dropped, and the paused
        // tween would otherwise stay paused with nothing to replace it.
        Resume();
        bool started = HashTween::MoveTo(camera, {.position = Vec3{32, 0, -10},
                                                  .speed = 4,
                                                  .easeType = Ease::Linear,
                                                  .onComplete = "BusOut",
                                                  .onCompleteTarget = ctrl});
        for (auto* t : {tyre1, tyre2})
            HashTween::RotateTo(
                t, {.z = -2100.0f, .speed = 300, .easeType = Ease::Linear, .loopType = LoopType::Loop});
        return started;
    }
    bool Left() {
        Resume();
        bool started = HashTween::MoveTo(camera, {.position = Vec3{-6.3f, 0, -10},
                                                  .speed = 4,
                                                  .easeType = Ease::Linear,
                                                  .onComplete = "",
                                                  .onCompleteTarget = ctrl});
        for (auto* t : {tyre1, tyre2})
            HashTween::RotateTo(
                t, {.z = 2100.0f, .speed = 300, .easeType = Ease::Linear, .loopType = LoopType::Loop});
        return started;
    }
};

TEST_F(HashFixture, DeliveryDriveResumesReplacesAndCompletesOnceByName) {
    Drive d{Make("Main Camera", {-6.3f, 0, -10}), Make("BusTyre1"), Make("BusTyre2"), ctrl};
    ASSERT_TRUE(d.Right());
    h.Run(2);
    // 2 s at 4 units per second is 8 units, from -6.3 to 1.7.
    EXPECT_NEAR(d.camera->position().x, -6.3f + 8, 1e-3f);
    float tyre = d.tyre1->eulerAngles().z;
    EXPECT_LT(tyre, -300);  // clockwise while driving right

    d.Up();  // released: everything stands
    h.Run(1.5f);
    EXPECT_NEAR(d.camera->position().x, 1.7f, 1e-3f);
    EXPECT_EQ(d.tyre1->eulerAngles().z, tyre);

    // From 1.7 one more second gives 5.7. A request that had started anew would have returned
    // true.
    EXPECT_FALSE(d.Right());  // the same request again: resumed, the new one dropped
    h.Run(1);
    EXPECT_NEAR(d.camera->position().x, 5.7f, 1e-3f);  // same speed, from where it stopped

    EXPECT_TRUE(d.Left());  // the other arrow replaces the drive
    h.Run(1);
    EXPECT_NEAR(d.camera->position().x, 1.7f, 1e-3f);
    // The second before turned the tyre 300 degrees further and this one turns it back: about
    // -600, -900, -600.
    EXPECT_NEAR(d.tyre1->eulerAngles().z, tyre, 0.05f);  // turned back the other way

    // A fresh drive right: its length follows from the distance left, fixed now.
    ASSERT_TRUE(d.Right());
    float start = h.engine().time();
    float length = (32 - 1.7f) / 4;  // 7.575 s
    // The two runs bracket the expected end by 0.1 s on each side, so an early or a late
    // completion is caught.
    h.Run(length - 0.1f);
    EXPECT_EQ(callee->busOut, 0);
    h.Run(0.2f);
    ASSERT_EQ(callee->busOut, 1);
    EXPECT_NEAR(callee->times[0] - start, length, kFrame);
    EXPECT_EQ(d.camera->position(), (Vec3{32, 0, -10}));
    // Well past the end, to show that the completion is not called a second time and that the
    // finished move is gone.
    h.Run(3);
    EXPECT_EQ(callee->busOut, 1);
    EXPECT_EQ(HashTween::Count(d.camera), 0);
    EXPECT_EQ(HashTween::Count(d.tyre1), 1);  // the wheels loop on
}

TEST_F(HashFixture, LeftDriveWithAnEmptyMethodCallsNothing) {
    Drive d{Make("Main Camera", {0, 0, -10}), Make("BusTyre1"), Make("BusTyre2"), ctrl};
    d.Left();
    h.Run(2);
    // 6.3 units at 4 per second take 1.575 s, so the move has ended within the 2 s.
    EXPECT_EQ(d.camera->position(), (Vec3{-6.3f, 0, -10}));
    EXPECT_FALSE(h.engine().failed()) << h.engine().firstError();
    EXPECT_EQ(callee->busOut + callee->arrived + callee->carReposition, 0);
    // Held at the end of the road: the camera stands, the wheels keep turning.
    EXPECT_TRUE(d.Left());
    float tyre = d.tyre1->eulerAngles().z;
    // The earlier move has finished, so the equal request started a new one. It has no distance to
    // cover and so a length of zero, and the camera must stay exactly on its target through it.
    h.Run(0.5f);
    EXPECT_EQ(d.camera->position(), (Vec3{-6.3f, 0, -10}));
    EXPECT_NE(d.tyre1->eulerAngles().z, tyre);
}

TEST_F(HashFixture, PassingCarCrossesIn11Point2SecondsWhateverTheRequestsEveryFrame) {
    SceneObject* car = Make("Car", {41, -2.3f, 0});
    auto* driver = ctrl->AddComponent<CarDriver>();
    driver->car = car;
    driver->tyre = Make("CarTyre1");
    driver->target = ctrl;
    float halfway = -1;
    // The time limit ends the loop if a completion fails to come; two crossings need about 22.4 s.
    while (callee->carReposition < 2 && h.engine().time() < 30) {
        h.Frames(1);
        // 56 units at 5 per second take 11.2 s, so at 5.6 s the car has gone 28 units, from 41 to
        // 13. The small allowance covers rounding in the summed frame times.
        if (halfway < 0 && h.engine().time() - driver->first >= 5.6f - 1e-4f) halfway = car->position().x;
    }
    ASSERT_EQ(callee->carReposition, 2);
    EXPECT_NEAR(halfway, 13, 1e-2f);
    EXPECT_NEAR(callee->times[0] - driver->first, 11.2f, 1e-3f);
    // The next crossing starts with the next frame's request, from x 41.
    EXPECT_NEAR(callee->times[1] - callee->times[0], 11.2f + kFrame, 1e-3f);
    EXPECT_EQ(driver->started, 2);
    // Two crossings of 672 frames each make at least 1344 requests, and all but two of them were
    // dropped.
    EXPECT_GT(driver->requests, 1300);
}

TEST_F(HashFixture, PingPongAndLoopOverSeveralPeriods) {
    SceneObject* button = Make("play");
    SceneObject* wheel = Make("Wheel");
    HashTween::ScaleTo(
        button,
        {.x = 1.1f, .y = 1.1f, .time = 0.5f, .easeType = Ease::Linear, .loopType = LoopType::PingPong});
    HashTween::RotateTo(wheel,
                        {.z = -1080.0f, .speed = 360, .easeType = Ease::Linear, .loopType = LoopType::Loop});
    struct Sample {
        float at, scale, angle;
    };
    // The scale goes up in 0.5 s and back in the next 0.5 s, while the wheel needs 3 s for 1080
    // degrees and then restarts at 0. At 7.75 s the scale is halfway back, and the wheel is 1.75 s
    // into its third lap: 1.75 x 360 = 630.
    const Sample samples[] = {
        {0.25f, 1.05f, -90},  {0.5f, 1.1f, -180},   {0.75f, 1.05f, -270}, {1.0f, 1.0f, -360},
        {1.25f, 1.05f, -450}, {2.25f, 1.05f, -810}, {3.5f, 1.1f, -180},   {7.75f, 1.05f, -630},
    };
    float now = 0;
    for (const Sample& s : samples) {
        // Run takes a duration, so each sample advances by its distance from the one before.
        h.Run(s.at - now);
        now = s.at;
        EXPECT_NEAR(button->localScale().x, s.scale, 1e-3f) << "at " << s.at;
        EXPECT_NEAR(button->localScale().y, s.scale, 1e-3f) << "at " << s.at;
        EXPECT_EQ(button->localScale().z, 1.0f);
        EXPECT_NEAR(wheel->eulerAngles().z, s.angle, 0.05f) << "at " << s.at;
    }
}

TEST_F(HashFixture, PausedWheelResumesExactlyWhereItStood) {
    SceneObject* wheel = Make("Wheel");
    HashTween::RotateTo(wheel,
                        {.z = -1080.0f, .speed = 350, .easeType = Ease::Linear, .loopType = LoopType::Loop});
    h.Run(1);
    HashTween::Pause(wheel);
    EXPECT_TRUE(HashTween::IsPaused(wheel));
    float at = wheel->eulerAngles().z;
    h.Run(2);
    EXPECT_EQ(wheel->eulerAngles().z, at);
    HashTween::Resume(wheel);
    EXPECT_FALSE(HashTween::IsPaused(wheel));
    h.Run(1);
    // About -700 in all, still short of -1080, so no restart falls inside the measured second.
    EXPECT_NEAR(wheel->eulerAngles().z, at - 350, 0.05f);
}

TEST_F(HashFixture, MultiTurnTargetsSpinThroughEveryTurn) {
    struct Case {
        float target, speed;
    };
    // A target is a total angle, not a direction: -1080 taken modulo 360 would be no turn at all.
    // The slow case would need 750 s, which is why the loop below is capped.
    for (Case c : {Case{-1080, 350}, Case{-15000, 20}, Case{2100, 300}, Case{-1600, 800}}) {
        SceneObject* o = Make("Spinner");
        HashTween::RotateTo(o, {.z = c.target, .speed = c.speed, .easeType = Ease::Linear});
        float prev = 0, step = c.speed * kFrame;
        int frames = int(std::fabs(c.target) / step);
        // The last, possibly shorter frame is left out, and no case runs past 600 frames, or 10 s.
        for (int f = 0; f < std::min(frames - 1, 600); ++f) {
            h.Frames(1);
            float z = o->eulerAngles().z;
            // The first reading has only the assumed 0 to compare with, not an earlier reading.
            if (f > 0) {
                // The plain difference is compared, without wrapping, so the reported angle has to
                // run on past 360 degrees.
                ASSERT_NEAR(z - prev, std::copysign(step, c.target), 1e-2f) << c.target << " frame " << f;
            }
            prev = z;
        }
        HashTween::Stop(o);
    }
}

TEST_F(HashFixture, LoopingSpinsKeepTurningOneWayAcrossRestartsFromAnyStartAngle) {
    // A wheel set at an angle, and the bus tyres after a change of direction.
    struct Case {
        float start, target, speed;
    };
    for (Case c : {Case{30, -1080, 350}, Case{0, 2100, 300}, Case{220, 2100, 300}, Case{-500, -2100, 300}}) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target);
        SceneObject* o = Make("Tyre");
        o->setEulerAngles({0, 0, c.start});
        HashTween::RotateTo(
            o, {.z = c.target, .speed = c.speed, .easeType = Ease::Linear, .loopType = LoopType::Loop});
        h.Frames(1);
        // The direction comes from the distance, not from the sign of the target.
        const float step = std::copysign(c.speed * kFrame, c.target - c.start);
        float prev = o->eulerAngles().z;
        // Two and a half laps: from 30 to -1080 at 350 a second is about 3.17 s a lap, which gives
        // 475 frames.
        int frames = int(2.5f * 60 * std::fabs(c.target - c.start) / c.speed);  // two restarts and more
        for (int f = 0; f < frames; ++f) {
            h.Frames(1);
            float z = o->eulerAngles().z;
            // Whole turns drop out of the difference, so a restart may shift the angle by 360
            // degrees but by nothing else. From 30 to -1080 is three turns and 30 degrees: a
            // restart straight back to 30 would show as a jump.
            float turn = std::remainder(z - prev, 360.0f);
            ASSERT_NEAR(turn, step, 0.05f) << "frame " << f;
            prev = z;
        }
        HashTween::Stop(o);
    }
}

TEST_F(HashFixture, DialTurnSpinsMinus1600InTwoSecondsAfterItsDelay) {
    SceneObject* dial = Make("Gol1");
    EXPECT_TRUE(HashTween::DialTurn(dial));
    h.Run(0.1f);
    // The first 0.1 s is the delay, so the dial has hardly moved.
    EXPECT_NEAR(dial->eulerAngles().z, 0.0f, 0.5f);
    h.Run(1);
    // One second after the delay is half of the two, and half of -1600 is -800.
    EXPECT_NEAR(dial->eulerAngles().z, -800, 0.5f);
    // The extra frame absorbs rounding in the summed times; the end value is then compared
    // exactly.
    h.Run(1 + kFrame);
    EXPECT_EQ(dial->eulerAngles().z, -1600.0f);
    EXPECT_EQ(HashTween::Count(dial), 0);
}

TEST_F(HashFixture, OnlyTheNamedAxesChange) {
    SceneObject* arrow = Make("Arrow", {2, 3, 5});
    arrow->setLocalScale({1, 2, 3});
    // z is named with the value 0, which differs from leaving it out: the tween must carry it from
    // 5 to 0 and back.
    HashTween::MoveTo(
        arrow,
        {.x = 2, .y = 2.8f, .z = 0, .time = 0.5f, .easeType = Ease::OutSine, .loopType = LoopType::PingPong});
    HashTween::ScaleTo(arrow, {.x = 0.5f, .time = 1, .easeType = Ease::Linear});
    HashTween::RotateTo(arrow, {.y = 90.0f, .time = 1, .easeType = Ease::Linear, .isLocal = true});
    h.Run(0.5f);
    EXPECT_NEAR(arrow->position().z, 0, 1e-4f);           // the bob's target lies in the plane z = 0
    // The x tween is still running here, so it must write x alone; writing a whole remembered
    // scale would undo the 7.
    arrow->setLocalScale({arrow->localScale().x, 7, 3});  // someone else owns y
    h.Run(0.5f);
    // The second half second is the way back, so z stands at its start value again.
    EXPECT_NEAR(arrow->position().z, 5, 1e-4f);
    EXPECT_EQ(arrow->localScale(), (Vec3{0.5f, 7, 3}));
    EXPECT_NEAR(arrow->localEulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(arrow->localEulerAngles().x, 0, 1e-3f);
    EXPECT_NEAR(arrow->localEulerAngles().z, 0, 1e-3f);
}

TEST_F(HashFixture, ShakeReturnsExactlyToTheStart) {
    SceneObject* machine = Make("MiddleMachine", {0.5f, -1.25f, 2});
    HashTween::ShakePosition(
        machine, {.amount = {0.04f, 0.04f, 0}, .time = 1, .onComplete = "Arrived", .onCompleteTarget = ctrl});
    bool moved = false;
    // 59 of the 60 frames lie inside the one second shake; the 60th, run on its own below, ends
    // it.
    for (int f = 0; f < 59; ++f) {
        h.Frames(1);
        Vec3 off = machine->position() - Vec3{0.5f, -1.25f, 2};
        // Guards against a shake that never moves, which would pass the limits below.
        moved = moved || off.x != 0;
        ASSERT_LE(std::fabs(off.x), 0.04f + 1e-6f);
        ASSERT_LE(std::fabs(off.y), 0.04f + 1e-6f);
        // An amount of 0 must leave the axis untouched to the last bit, hence no tolerance.
        ASSERT_EQ(off.z, 0.0f);
    }
    EXPECT_TRUE(moved);
    h.Frames(1);
    EXPECT_EQ(machine->position(), (Vec3{0.5f, -1.25f, 2}));
    EXPECT_EQ(callee->arrived, 1);

    // Other motion during the shake still arrives where it should.
    HashTween::ShakePosition(machine, {.amount = {0.5f, 0.5f, 0.5f}, .time = 1});
    HashTween::ScaleTo(machine, {.x = 3, .time = 1});
    for (int f = 0; f < 60; ++f) {
        h.Frames(1);
        Vec3 p = machine->position();
        // 60 lifts of 0.05 add up to 3. The shake may take back only its own offset each frame;
        // returning to a remembered start would wipe out the lift.
        machine->setPosition({p.x, p.y + 0.05f, p.z});  // something else lifts it meanwhile
    }
    Vec3 p = machine->position();
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.y, -1.25f + 3, 1e-4f);
    EXPECT_NEAR(p.z, 2, 1e-5f);
}

TEST_F(HashFixture, ReplacementRuleComparesEveryParameter) {
    SceneObject* other = Make("Other");
    // 5 units in 2 s, linear: 2.5 units per second, the rate the checks below count on.
    const MoveToArgs base{.position = Vec3{5, 0, 0}, .time = 2, .easeType = Ease::Linear};
    struct Case {
        const char* what;
        MoveToArgs next;
        bool replaces;
    };
    // Copies the base and changes the copy, so each case differs from the running request in just
    // the parameter under test.
    auto with = [&](auto change) {
        MoveToArgs a = base;
        change(a);
        return a;
    };
    const Case cases[] = {
        {"equal", base, false},
        {"target", with([](MoveToArgs& a) {
             a.position = Vec3{5, 1, 0};
         }),
         true},
        {"time", with([](MoveToArgs& a) { a.time = 3; }), true},
        {"speed", with([](MoveToArgs& a) { a.speed = 1; }), true},
        {"delay", with([](MoveToArgs& a) { a.delay = 0.1f; }), true},
        {"ease", with([](MoveToArgs& a) { a.easeType = Ease::OutExpo; }), true},
        {"loop", with([](MoveToArgs& a) { a.loopType = LoopType::Loop; }), true},
        {"method", with([](MoveToArgs& a) { a.onComplete = "Arrived"; }), true},
        {"target object", with([&](MoveToArgs& a) { a.onCompleteTarget = other; }), true},
        {"space", with([](MoveToArgs& a) { a.isLocal = true; }), true},
        {"single axis", with([](MoveToArgs& a) {
             // The way from the origin is the same, but an axis given alone still counts as a
             // different request from a whole position.
             a.position.reset();
             a.x = 5;
         }),
         true},
    };
    for (const Case& c : cases) {
        // Each case gets a new object, so no tween from the case before can take part in the
        // comparison.
        SceneObject* o = Make("Mover");
        ASSERT_TRUE(HashTween::MoveTo(o, base));
        h.Frames(60);
        float x = o->position().x;
        EXPECT_NEAR(x, 2.5f, 1e-3f);
        EXPECT_EQ(HashTween::MoveTo(o, c.next), c.replaces) << c.what;
        // One in either case: a replacing tween takes the place of the old one and does not run
        // beside it.
        EXPECT_EQ(HashTween::Count(o), 1) << c.what;
        h.Frames(1);
        if (c.replaces) {
            // Ends the replacement, so that it does not run on through the remaining cases.
            HashTween::Stop(o);
        } else {
            EXPECT_NEAR(o->position().x, 2.5f + 2.5f * kFrame, 1e-3f) << c.what;  // went on undisturbed
        }
    }
    // Kinds are separate: a rotate-to does not touch a running move-to.
    SceneObject* o = Make("Both");
    HashTween::MoveTo(o, base);
    EXPECT_TRUE(HashTween::RotateTo(o, {.z = 90.0f}));
    EXPECT_EQ(HashTween::Count(o), 2);
    // A finished request blocks nothing.
    SceneObject* p = Make("Done");
    HashTween::MoveTo(p, {.position = Vec3{1, 0, 0}, .time = 0.1f});
    // Twice the length of the move, so it is over before the same request is made again.
    h.Run(0.2f);
    EXPECT_TRUE(HashTween::MoveTo(p, {.position = Vec3{1, 0, 0}, .time = 0.1f}));
}

TEST_F(HashFixture, ReplacingStartsFromWhereTheObjectIsAndDropsTheOldCompletion) {
    SceneObject* o = Make("Mover");
    HashTween::MoveTo(o, {.position = Vec3{10, 0, 0},
                          .time = 1,
                          .easeType = Ease::Linear,
                          .onComplete = "Arrived",
                          .onCompleteTarget = ctrl});
    h.Run(0.5f);
    HashTween::MoveTo(o, {.position = Vec3{0, 0, 0}, .time = 1, .easeType = Ease::Linear});
    h.Run(0.5f);
    // The first move was halfway, at 5, when it was replaced. The second covers those 5 units in 1
    // s, so half a second later it is at 2.5.
    EXPECT_NEAR(o->position().x, 2.5f, 1e-3f);
    h.Run(1);
    // The old move would have ended 1 s after its start and 2 s have now passed, so its completion
    // would have been counted.
    EXPECT_EQ(callee->arrived, 0);
    EXPECT_EQ(o->position().x, 0.0f);
}

TEST_F(HashFixture, CompletionGoesByNameToTheTargetOrTheObjectItself) {
    SceneObject* self = Make("Self");
    auto* own = self->AddComponent<HashCallee>();
    // No onCompleteTarget is given, so the method is looked up on the tweened object itself.
    HashTween::ScaleTo(self, {.scale = Vec3{2, 2, 2}, .time = 0.5f, .onComplete = "Arrived"});
    SceneObject* o = Make("Mover");
    HashTween::MoveTo(
        o, {.position = Vec3{1, 0, 0}, .time = 0.5f, .onComplete = "Arrived", .onCompleteTarget = ctrl});
    h.Run(0.5f + kFrame);
    EXPECT_EQ(own->arrived, 1);
    EXPECT_EQ(callee->arrived, 1);

    // A completion target destroyed meanwhile is skipped silently.
    SceneObject* gone = Make("Gone");
    gone->AddComponent<HashCallee>();
    HashTween::MoveTo(
        o, {.position = Vec3{2, 0, 0}, .time = 0.5f, .onComplete = "Arrived", .onCompleteTarget = gone});
    // The target goes while the move still runs; the move must reach its end all the same.
    h.engine().Destroy(gone);
    h.Run(1);
    EXPECT_EQ(o->position().x, 2.0f);
    EXPECT_FALSE(h.engine().failed());

    // A method no component registered is a content error naming object and method.
    HashTween::MoveTo(
        o, {.position = Vec3{3, 0, 0}, .time = 0.1f, .onComplete = "NoSuchMethod", .onCompleteTarget = ctrl});
    // No failure had been recorded up to here, so the first error read below belongs to this
    // request. The case comes last because it leaves the engine failed.
    h.Run(0.2f);
    EXPECT_TRUE(h.engine().failed());
    EXPECT_NE(h.engine().firstError().find("\"scene8\""), std::string::npos) << h.engine().firstError();
    EXPECT_NE(h.engine().firstError().find("NoSuchMethod"), std::string::npos);
}

TEST_F(HashFixture, TheObjectOwnsItsTweens) {
    SceneObject* arrow = Make("Arrow", {0, 1, 0});
    auto* starter = arrow->AddComponent<HashStarter>();
    HashTween::MoveTo(arrow,
                      {.y = 0.8f, .time = 0.5f, .easeType = Ease::OutSine, .loopType = LoopType::PingPong});
    HashTween::ScaleTo(arrow,
                       {.x = 0.98f, .speed = 0.1f, .easeType = Ease::Linear, .loopType = LoopType::PingPong});
    // The tweens were started on the object, with no mention of a component, so taking this one
    // away must leave both running.
    arrow->RemoveComponent(starter);
    h.Run(0.25f);
    EXPECT_LT(arrow->position().y, 1);  // still bobbing
    EXPECT_EQ(HashTween::Count(arrow), 2);

    HashTween::Pause(arrow);
    HashTween::Stop(arrow);  // paused ones stop too, without completion
    EXPECT_EQ(HashTween::Count(arrow), 0);
    Vec3 at = arrow->position();
    h.Run(1);
    EXPECT_EQ(arrow->position(), at);

    // Destroying the object ends its tweens silently.
    SceneObject* bus = Make("Bus");
    HashTween::MoveTo(
        bus, {.position = Vec3{10, 0, 0}, .speed = 4, .onComplete = "Arrived", .onCompleteTarget = ctrl});
    h.Run(0.5f);
    h.engine().Destroy(bus);
    // A paused one ends as well, not only when something resumes it.
    SceneObject* taken = Make("Taken");
    HashTween::RotateTo(taken,
                        {.z = -5.0f, .speed = 45, .easeType = Ease::Linear, .loopType = LoopType::PingPong});
    HashTween::Pause(taken);
    h.engine().Destroy(taken);
    // The bus would have needed 2.5 s for its 10 units, so 5 s is long enough for a completion to
    // show if its tween had outlived it.
    h.Run(5);
    // Without an argument the count covers the tweens of all objects.
    EXPECT_EQ(HashTween::Count(), 0);
    EXPECT_EQ(HashTween::Count(taken), 0);
    EXPECT_EQ(callee->arrived, 0);
}

TEST_F(HashFixture, SceneLoadEndsTheSceneTweensAndKeepsTheKeptOnes) {
    SceneObject* kept = Make("Kept");
    h.engine().DontDestroyOnLoad(kept);
    SceneObject* local = Make("Local");
    HashTween::MoveTo(local, {.position = Vec3{5, 0, 0}, .time = 1});
    HashTween::RotateTo(kept,
                        {.z = -1080.0f, .speed = 360, .easeType = Ease::Linear, .loopType = LoopType::Loop});
    // The completion target belongs to the first scene, although the moving object is kept.
    HashTween::MoveTo(
        kept, {.position = Vec3{1, 0, 0}, .time = 1, .onComplete = "Arrived", .onCompleteTarget = ctrl});
    h.Run(0.5f);
    h.LoadText(kEmpty, "second");
    // The kept object's spin and move remain; the local object's move ended with its scene.
    EXPECT_EQ(HashTween::Count(), 2);
    float z = kept->eulerAngles().z;
    // The move had half a second left and the spin needs 3 s for a lap, so the move ends within
    // this second and the spin does not restart.
    h.Run(1);
    EXPECT_NEAR(kept->eulerAngles().z, z - 360, 0.05f);
    EXPECT_EQ(kept->position().x, 1.0f);  // its completion target went with the old scene
    EXPECT_FALSE(h.engine().failed());
}

TEST_F(HashFixture, DelayedTweensPauseAndReadTheirStartAfterTheDelay) {
    SceneObject* bus = Make("Bus", {0, 0.33f, 0});
    HashTween::MoveTo(bus, {.position = Vec3{2, 0.33f, 0},
                            .speed = 4,
                            .delay = 0.1f,
                            .easeType = Ease::Linear,
                            .onComplete = "Arrived",
                            .onCompleteTarget = ctrl});
    HashTween::Pause(bus);
    // The pause falls inside the delay and has to hold it too: none of the 0.1 s may run out
    // during this second.
    h.Run(1);
    EXPECT_EQ(bus->position().x, 0.0f);
    bus->setPosition({-2, 0.33f, 0});  // placed elsewhere before it starts: 4 units at 4 per second
    HashTween::Resume(bus);
    // 0.1 s of delay and 1 s of travel end at 1.1 s, so at 1.0 s the bus is still on its way. Had
    // the start been read at the call, 2 units would have taken 0.5 s and the completion would
    // have come already.
    h.Run(0.1f + 0.9f);
    EXPECT_EQ(callee->arrived, 0);
    h.Run(0.1f + kFrame);
    EXPECT_EQ(callee->arrived, 1);
    EXPECT_EQ(bus->position(), (Vec3{2, 0.33f, 0}));
}

}  // namespace
