// Primary tweens and the easing curves: targets reached exactly, the shapes of punch and
// jump, shortest-way rotation, callbacks bound to their owner, and the scene owning them.
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/tween/Ease.h"
#include "support/Harness.h"

using namespace sw;
using swtest::Harness;

namespace {
// Owner of completion callbacks.
class TweenOwner : public Component {};
}  // namespace

SW_COMPONENT(TweenOwner) {}

namespace {

// The tests count on 60 frames to a second of game time, so Run(0.5f) stands for 30 frames.
constexpr float kFrame = 1.0f / 60.0f;
const char* kEmpty = R"({"objects": []})";

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Angles compared on the circle.
float Wrap(float deg) {
    // fmod keeps the sign of its input, so -80 stays -80 and needs the added turn to become 280;
    // 370 becomes 10.
    float d = std::fmod(deg, 360.0f);
    return d < 0 ? d + 360 : d;
}

// Each test starts with its own harness, an empty scene and one object. obj belongs to that scene,
// so a test that loads another scene or destroys the object must not go on using its position.
struct TweenFixture : ::testing::Test {
    Harness h;
    SceneObject* obj = nullptr;
    void SetUp() override {
        h.LoadText(kEmpty, "first");
        obj = h.engine().CreateObject("Thing");
    }
};

// ---------------------------------------------------------------- eases

TEST(Ease, MatchesTheStandardCurvesAtQuarters) {
    // Values of the usual closed forms at t = 0, 0.25, 0.5, 0.75, 1.
    struct Row {
        Ease e;
        std::array<double, 5> v;
    };
    // In-quad is t * t, so 0.75 gives 0.5625; out-quad mirrors it as 1 - (1 - t) * (1 - t), giving
    // 0.9375. The back and elastic rows leave the range 0 to 1 on purpose, so a clamp on the
    // result would fail here.
    const Row rows[] = {
        {Ease::Linear, {0, 0.25, 0.5, 0.75, 1}},
        {Ease::InQuad, {0, 0.0625, 0.25, 0.5625, 1}},
        {Ease::OutQuad, {0, 0.4375, 0.75, 0.9375, 1}},
        {Ease::InOutQuad, {0, 0.125, 0.5, 0.875, 1}},
        {Ease::InCubic, {0, 0.015625, 0.125, 0.421875, 1}},
        {Ease::OutCubic, {0, 0.578125, 0.875, 0.984375, 1}},
        {Ease::InOutCubic, {0, 0.0625, 0.5, 0.9375, 1}},
        {Ease::InQuart, {0, 0.00390625, 0.0625, 0.3164062, 1}},
        {Ease::OutQuart, {0, 0.6835938, 0.9375, 0.9960938, 1}},
        {Ease::InOutQuart, {0, 0.03125, 0.5, 0.96875, 1}},
        {Ease::InQuint, {0, 0.0009765625, 0.03125, 0.2373047, 1}},
        {Ease::OutQuint, {0, 0.7626953, 0.96875, 0.9990234, 1}},
        {Ease::InOutQuint, {0, 0.015625, 0.5, 0.984375, 1}},
        {Ease::InSine, {0, 0.07612047, 0.2928932, 0.6173166, 1}},
        {Ease::OutSine, {0, 0.3826834, 0.7071068, 0.9238795, 1}},
        {Ease::InOutSine, {0, 0.1464466, 0.5, 0.8535534, 1}},
        {Ease::InExpo, {0, 0.005524272, 0.03125, 0.1767767, 1}},
        {Ease::OutExpo, {0, 0.8232233, 0.96875, 0.9944757, 1}},
        {Ease::InOutExpo, {0, 0.015625, 0.5, 0.984375, 1}},
        {Ease::InCirc, {0, 0.03175416, 0.1339746, 0.3385622, 1}},
        {Ease::OutCirc, {0, 0.6614378, 0.8660254, 0.9682458, 1}},
        {Ease::InOutCirc, {0, 0.0669873, 0.5, 0.9330127, 1}},
        {Ease::InBack, {0, -0.06413656, -0.0876975, 0.1825903, 1}},
        {Ease::OutBack, {0, 0.8174097, 1.087697, 1.064137, 1}},
        {Ease::InOutBack, {0, -0.09968184, 0.5, 1.099682, 1}},
        {Ease::InElastic, {0, -0.005524272, -0.015625, 0.08838835, 1}},
        {Ease::OutElastic, {0, 0.9116117, 1.015625, 1.005524, 1}},
        {Ease::InOutElastic, {0, 0.01196944, 0.5, 0.9880306, 1}},
        {Ease::InBounce, {0, 0.02734375, 0.234375, 0.5273438, 1}},
        {Ease::OutBounce, {0, 0.4726562, 0.765625, 0.9726562, 1}},
        {Ease::InOutBounce, {0, 0.1171875, 0.5, 0.8828125, 1}},
    };
    // The tolerance leaves room for float rounding and for table values written with about seven
    // digits.
    for (const Row& r : rows)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(Evaluate(r.e, float(i) * 0.25f), r.v[std::size_t(i)], 2e-6)
                << EaseName(r.e) << " at " << i * 0.25;
}

TEST(Ease, EveryPieceOfTheBouncesMatchesItsClosedForm) {
    // The bounces are made of four parabolas (eight for in-out), switching at 1/2.75, 2/2.75
    // and 2.5/2.75: one value inside every piece, the last short hop included.
    struct Row {
        Ease e;
        double t, v;
    };
    // The first piece is 7.5625 * t * t, so 0.2 gives 0.3025. The others follow by mirroring and
    // halving: in-bounce at 0.05 is 1 - 0.98453125 = 0.01546875, and in-out at 0.025 is half of
    // that, 0.007734375.
    const Row rows[] = {
        {Ease::OutBounce, 0.2, 0.3025},
        {Ease::OutBounce, 0.5, 0.765625},
        {Ease::OutBounce, 0.8, 0.94},
        {Ease::OutBounce, 0.95, 0.98453125},
        {Ease::InBounce, 0.05, 0.01546875},
        {Ease::InBounce, 0.2, 0.06},
        {Ease::InBounce, 0.5, 0.234375},
        {Ease::InBounce, 0.8, 0.6975},
        {Ease::InOutBounce, 0.025, 0.007734375},
        {Ease::InOutBounce, 0.1, 0.03},
        {Ease::InOutBounce, 0.25, 0.1171875},
        {Ease::InOutBounce, 0.4, 0.34875},
        {Ease::InOutBounce, 0.6, 0.65125},
        {Ease::InOutBounce, 0.75, 0.8828125},
        {Ease::InOutBounce, 0.9, 0.97},
        {Ease::InOutBounce, 0.975, 0.992265625},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(Evaluate(r.e, float(r.t)), r.v, 2e-6) << EaseName(r.e) << " at " << r.t;
}

TEST(Ease, EveryCurveIsContinuousWithExactEnds) {
    // Walks the enum by number, which needs values without gaps and InOutBounce as the last; a
    // curve added after it would go untested.
    for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
        auto e = Ease(i);
        // Compared exactly, not nearly: a curve that ends a rounding error off 1 would leave a
        // tween beside its target. The two lines with t outside 0 to 1 expect the nearer end
        // value.
        EXPECT_EQ(Evaluate(e, 0), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1), 1.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << EaseName(e);
        // No jumps anywhere, in particular where the in-out curves switch halves.
        for (int k = 1; k <= 1000; ++k) {
            float t = float(k) / 1000.0f;
            // The limit has to admit steep curves: the last step of in-circ, from 0.999 to 1,
            // already rises by about 0.045. A mismatch of 0.05 or more between two halves still
            // fails.
            EXPECT_LT(std::fabs(Evaluate(e, t) - Evaluate(e, t - 0.001f)), 0.05f)
                << EaseName(e) << " at " << t;
        }
    }
}

// ---------------------------------------------------------------- moves, rotations, scale

TEST_F(TweenFixture, MoveUsesOutQuadByDefaultAndEndsExactlyOnTime) {
    obj->setPosition({1, 2, 3});
    int done = 0;
    float doneAt = -1;
    // A null owner leaves the callback tied to no component, so it runs whenever the tween
    // completes.
    Tween::Move(obj, {5, -2, 3}, 1).OnComplete(nullptr, [&] {
        ++done;
        doneAt = h.engine().time();
    });
    float start = h.engine().time();
    h.Run(0.5f);
    ExpectNear(obj->position(), {4, -1, 3});  // out-quad: 3/4 of the way at half time
    // 30 + 29 frames make 59, one short of the second, so a tween ending a frame early is caught
    // here; the next frame must finish it.
    h.Frames(29);
    EXPECT_EQ(done, 0);
    h.Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(doneAt - start, 1.0f, 1e-4f);
    // Exact equality: the end has to be the target itself, not a sum of steps close to it.
    EXPECT_EQ(obj->position(), (Vec3{5, -2, 3}));
    // A further second shows that the callback doesn't run again.
    h.Run(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenFixture, SingleAxisMovesLeaveTheOtherAxesToOtherTweens) {
    SceneObject* parent = h.engine().CreateObject("Parent");
    parent->setPosition({10, 10, 0});
    obj->SetParent(parent, false);
    obj->setLocalPosition({1, 1, 0});
    // World x and local y at once on the same object.
    Tween::MoveX(obj, 15, 1).Ease(Ease::Linear);
    Tween::LocalMoveY(obj, -3, 1).Ease(Ease::Linear);
    h.Run(0.5f);
    // World x runs from 11 to 15 and is at 13 halfway. Local y runs from 1 to -3 and is at -1,
    // which the parent at 10 turns into world 9.
    ExpectNear(obj->position(), {13, 10 - 1, 0});
    h.Run(0.5f);
    ExpectNear(obj->position(), {15, 7, 0});
    ExpectNear(obj->localPosition(), {5, -3, 0});

    Tween::MoveY(obj, 0, 0.5f);
    Tween::LocalMoveX(obj, 0, 0.5f);
    h.Run(0.5f);
    // The spaces are swapped now: local x 0 under the parent at 10 is world x 10, while y goes to
    // world 0.
    ExpectNear(obj->position(), {10, 0, 0});
}

TEST_F(TweenFixture, RotationTakesTheShortestWayOnEachAxis) {
    struct Case {
        float from, to, turn;
    };
    // turn is the signed way expected: 350 to 10 is +20 through zero rather than -340, and 0 to
    // 270 is -90. The last case must not turn at all.
    const Case cases[] = {{350, 10, 20}, {10, 350, -20}, {0, -80, -80},
                          {90, 0, -90},  {0, 270, -90},  {45, 45, 0}};
    for (const Case& c : cases) {
        obj->setEulerAngles({0, 0, c.from});
        Tween::Rotate(obj, {0, 0, c.to}, 1).Ease(Ease::Linear);
        h.Run(0.5f);
        // Halfway from 350 to 10 is 350 + 10 = 360, which Wrap makes 0. Both sides are wrapped
        // because the same angle can be reported as, say, -80 or 280.
        EXPECT_NEAR(Wrap(obj->eulerAngles().z), Wrap(c.from + c.turn / 2), 1e-3f) << c.from << " -> " << c.to;
        h.Run(0.5f);
        EXPECT_NEAR(Wrap(obj->eulerAngles().z), Wrap(c.to), 1e-3f) << c.from << " -> " << c.to;
    }
}

TEST_F(TweenFixture, LocalRotationUnderATurnedParentAndLocalScale) {
    SceneObject* parent = h.engine().CreateObject("Parent");
    parent->setEulerAngles({0, 0, 90});
    obj->SetParent(parent, false);
    Tween::LocalRotate(obj, {0, 0, 25}, 1);
    Tween::Scale(obj, {2, 0.5f, 1}, 1);
    h.Run(1);
    EXPECT_NEAR(obj->localEulerAngles().z, 25, 1e-3f);
    // The parent's 90 degrees add to the local 25, so a tween that wrote the world angle instead
    // would show 25 here.
    EXPECT_NEAR(Wrap(obj->eulerAngles().z), 115, 1e-2f);
    EXPECT_EQ(obj->localScale(), (Vec3{2, 0.5f, 1}));
}

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEnds) {
    obj->setPosition({0, 0, 0});
    Tween::Move(obj, {10, 0, 0}, 1).Delay(0.5f).Ease(Ease::Linear);
    h.Run(0.25f);
    EXPECT_EQ(obj->position(), (Vec3{0, 0, 0}));  // waiting
    obj->setPosition({4, 0, 0});                  // moved by something else meanwhile
    // A quarter second ends the delay and half a second covers half the tween: from 4 to 10 that
    // is 7. A start value read when the tween was made would give 5.
    h.Run(0.25f + 0.5f);
    ExpectNear(obj->position(), {7, 0, 0}, 1e-3f);
    h.Run(0.5f);
    EXPECT_EQ(obj->position(), (Vec3{10, 0, 0}));
}

// ---------------------------------------------------------------- punch and jump

TEST_F(TweenFixture, PunchSwingsAroundTheStartAndReturnsExactly) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    for (Case c : {Case{2, 1}, Case{10, 0.5f}, Case{3, 0}}) {
        // A start away from the origin shows whether the punch is added to it or replaces it.
        obj->setPosition({1.25f, -0.75f, 0});
        Tween::PunchPosition(obj, {0, -1.7f, 0}, 1, c.vibrato, c.elasticity);
        float lowest = 0, highest = 0;
        // Stops one frame before the end, so the lows and highs come from the swing itself and the
        // exact landing is checked separately below.
        for (int f = 0; f < 59; ++f) {
            h.Frames(1);
            // Subtracts the start height of -0.75, leaving only the punch's own offset.
            float dy = obj->position().y + 0.75f;
            lowest = std::min(lowest, dy);
            highest = std::max(highest, dy);
            EXPECT_EQ(obj->position().x, 1.25f);
        }
        EXPECT_LT(lowest, -0.5f) << "vibrato " << c.vibrato;
        // The swing may not exceed the punch vector, whose length here is 1.7.
        EXPECT_GE(lowest, -1.7f);
        if (c.elasticity == 0) {
            EXPECT_LE(highest, 0.0f);  // never past the start
        } else {
            EXPECT_GT(highest, 0.0f);
        }
        h.Frames(1);
        EXPECT_EQ(obj->position(), (Vec3{1.25f, -0.75f, 0})) << "vibrato " << c.vibrato;
    }
}

TEST_F(TweenFixture, PunchAddsUpWithAMoveOfTheSameObject) {
    obj->setPosition({0, 0, 0});
    Tween::PunchPosition(obj, {0, 1, 0}, 1, 4, 1);
    Tween::MoveX(obj, 6, 1).Ease(Ease::Linear);
    h.Run(0.5f);
    // The punch acts on y only. If it wrote the whole position back from its own start, x would be
    // held near 0 instead of reaching 3.
    EXPECT_NEAR(obj->position().x, 3, 1e-3f);
    h.Run(0.5f);
    ExpectNear(obj->position(), {6, 0, 0}, 1e-5f);
}

TEST_F(TweenFixture, JumpHopsTheGivenNumberOfTimesAndLandsExactly) {
    struct Case {
        int jumps;
        float power;
        Vec3 end;
    };
    const Case cases[] = {{1, 2, {1.8f, -3, 0}}, {3, 2, {0.25f, -1.25f, 0}}, {3, 1.5f, {4, 0, 0}}};
    for (const Case& c : cases) {
        Vec3 start{-2, 0, 0};
        obj->setPosition(start);
        Tween::Jump(obj, c.end, c.power, c.jumps, 1.5f).Ease(Ease::Linear);
        // Height above the straight path from start to end.
        std::vector<float> above;
        // 1.5 seconds are 90 frames; the loop samples 89 of them and leaves the landing to the
        // frame after it.
        for (int f = 1; f < 90; ++f) {
            h.Frames(1);
            float u = float(f) / 90.0f;
            // The linear ease makes the fraction of the path equal to f / 90, so taking the
            // straight line away leaves just the hop, also when the end lies lower than the start.
            above.push_back(obj->position().y - Lerp(start.y, c.end.y, u));
        }
        int peaks = 0;
        float top = 0;
        for (std::size_t i = 1; i + 1 < above.size(); ++i) {
            // Strictly above the sample before but only not below the one after, so a flat top of
            // two equal samples counts as one peak.
            if (above[i] > above[i - 1] && above[i] >= above[i + 1]) ++peaks;
            top = std::max(top, above[i]);
        }
        EXPECT_EQ(peaks, c.jumps);
        // The middle of a hop falls on a sampled frame, 45 of 90 for one jump and 15 of 30 for
        // three, so the tolerance can be small.
        EXPECT_NEAR(top, c.power, 0.02f);
        h.Frames(1);
        EXPECT_EQ(obj->position(), c.end);
    }
}

// ---------------------------------------------------------------- ownership and callbacks

TEST_F(TweenFixture, CallbacksNeedALiveOwnerAndKillEndsSilently) {
    SceneObject* ownerObj = h.engine().CreateObject("Owner");
    auto* owner = ownerObj->AddComponent<TweenOwner>();
    int calls = 0;
    Tween::Move(obj, {1, 0, 0}, 0.5f).OnComplete(owner, [&] { ++calls; });
    // The owner goes while the tween is still running: that must silence the callback but leave
    // the movement alone.
    ownerObj->RemoveComponent(owner);
    h.Run(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(obj->position(), (Vec3{1, 0, 0}));  // the tween itself ran

    Tween t = Tween::Move(obj, {2, 0, 0}, 1).OnComplete(nullptr, [&] { ++calls; });
    h.Run(0.5f);
    EXPECT_TRUE(t.IsActive());
    Vec3 where = obj->position();
    // Kill has to leave the object where it is, neither jumping to the target nor reporting
    // completion.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    h.Run(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(obj->position(), where);

    // A handle of an ended tween stays dead when its slot is reused.
    Tween again = Tween::Move(obj, {3, 0, 0}, 1);
    // t refers to a tween that has ended, so killing through it again must not touch the newer
    // one.
    t.Kill();
    EXPECT_TRUE(again.IsActive());
    EXPECT_FALSE(Tween{}.IsActive());
}

TEST_F(TweenFixture, ADestroyedObjectEndsItsTweensWithoutCallbacks) {
    int calls = 0;
    Tween::Scale(obj, {3, 3, 3}, 1).OnComplete(nullptr, [&] { ++calls; });
    Tween::Move(obj, {3, 3, 3}, 1).Delay(0.5f).OnComplete(nullptr, [&] { ++calls; });
    // At a quarter second the scale is running and the move is still waiting out its delay, so
    // both states are covered when the object goes.
    h.Run(0.25f);
    h.engine().Destroy(obj);
    h.Run(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_EQ(Tween::Move(obj, {}, 1).IsActive(), false);
}

TEST_F(TweenFixture, ChainedCallbacksKeepTheirTimingAndKillAllStopsAnObject) {
    std::vector<float> ends;
    float start = h.engine().time();
    // Each callback starts the next tween from inside the completion of the one before, so tweens
    // are added while others are being finished.
    Tween::MoveX(obj, 1, 0.5f).OnComplete(nullptr, [&] {
        ends.push_back(h.engine().time() - start);
        Tween::MoveX(obj, 2, 0.5f).OnComplete(nullptr, [&] {
            ends.push_back(h.engine().time() - start);
            Tween::MoveX(obj, 3, 0.5f).OnComplete(nullptr, [&] { ends.push_back(-1); });
        });
    });
    h.Run(1.0f);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[0], 0.5f, 1e-4f);
    // The second tween must end at 1.0 and not a frame later: starting from a callback may not
    // cost a frame.
    EXPECT_NEAR(ends[1], 1.0f, 1e-4f);
    // The third tween began when the second ended, so it is the one KillAll finds; its -1 must
    // then stay out of ends.
    EXPECT_EQ(Tween::KillAll(obj), 1);
    h.Run(1);
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(TweenFixture, TimeScaleZeroHoldsEveryTween) {
    Tween::MoveX(obj, 5, 1).Ease(Ease::Linear);
    h.Run(0.5f);
    h.engine().setTimeScale(0);
    // Two seconds' worth of frames at scale zero must leave x at 2.5, and the remaining half
    // second then completes the move, so progress is held rather than lost.
    h.Frames(120);
    EXPECT_NEAR(obj->position().x, 2.5f, 1e-3f);
    h.engine().setTimeScale(1);
    h.Run(0.5f);
    EXPECT_EQ(obj->position().x, 5.0f);
}

TEST_F(TweenFixture, SceneLoadDropsTweensOfItsObjectsAndCallbacksIntoIt) {
    SceneObject* kept = h.engine().CreateObject("Kept");
    h.engine().DontDestroyOnLoad(kept);
    auto* sceneOwner = h.engine().CreateObject("SceneOwner")->AddComponent<TweenOwner>();
    int calls = 0;
    Tween::MoveX(obj, 5, 1).OnComplete(nullptr, [&] { ++calls; });
    Tween::MoveX(kept, 5, 1).OnComplete(sceneOwner, [&] { ++calls; });  // callback into the old scene
    Tween::MoveY(kept, 5, 1);
    h.Run(0.5f);
    h.LoadText(kEmpty, "second");
    // The two tweens on the kept object remain; the one on obj went with the old scene.
    EXPECT_EQ(Tween::ActiveCount(), 2);
    h.Run(1);
    // The move of kept along x does finish, but its callback belonged to a component of the scene
    // that is gone.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(kept->position(), (Vec3{5, 5, 0}));
}

TEST_F(TweenFixture, ACallbackMayLoadASceneAtOnce) {
    // Two tweens end in the same frame; the first one's callback replaces the scene, so the
    // second one, owned by an object of the old scene, must not run.
    auto* owner = h.engine().CreateObject("Owner")->AddComponent<TweenOwner>();
    SceneObject* other = h.engine().CreateObject("Other");
    int second = 0;
    // The load happens while the engine is still working through the tweens of this frame, so it
    // must cope with their objects and owners disappearing midway.
    Tween::MoveX(obj, 1, 0.5f).OnComplete(nullptr, [&] { h.LoadText(kEmpty, "next"); });
    Tween::MoveX(other, 1, 0.5f).OnComplete(owner, [&] { ++second; });
    h.Run(1);
    EXPECT_EQ(h.engine().sceneName(), "next");
    EXPECT_EQ(second, 0);
    // And tweens work in the new scene.
    SceneObject* fresh = h.engine().CreateObject("Fresh");
    Tween::MoveX(fresh, 2, 0.5f);
    // One frame longer than the tween, so its end doesn't hang on rounding in the frame count.
    h.Run(0.5f + kFrame);
    EXPECT_EQ(fresh->position().x, 2.0f);
}

}  // namespace
