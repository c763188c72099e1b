// Step 8 on its real scene: the pan, the arrows held to drive, the bus leaving, the end
// buttons, and the car that keeps crossing the background.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/tween/HashTween.h"
#include "support/DoneOnTime.h"
#include "support/Harness.h"
#include "support/RecordingBackend.h"
#include "support/StepTest.h"

namespace {

constexpr float kPanEnd = -6.3f;
constexpr float kRoadEnd = 32;
constexpr float kSpeed = 4;

// The step on a fresh engine, with the player's hands.
struct Drive {
    Drive() : h(Options(opened)) { EXPECT_TRUE(h.Load("scene8")); }

    static swtest::HarnessOptions Options(std::vector<std::string>& opened) {
        swtest::HarnessOptions o;
        o.backend = [&opened] { return std::make_unique<swtest::RecordingBackend>(opened); };
        return o;
    }

    sw::SceneObject* Find(const char* name) { return h.Find(name); }
    float CameraX() { return Find("Main Camera")->position().x; }
    bool BusLeaving() { return Find("Bus")->parent() == nullptr; }

    // The pan and both arrows risen: the drive can start.
    void ToTheDrive() { h.Run(2 + 4.5f + 2 + 0.1f); }

    // Presses an arrow where it stands now and keeps the finger there.
    void Press(const char* arrow) {
        at = Find(arrow)->position();
        h.PointerAt(at, true);
        h.Frames(1);
    }
    void Release() {
        h.PointerAt(at, false);
        h.Frames(1);
    }
    void Hold(const char* arrow, float seconds) {
        Press(arrow);
        h.Run(seconds);
        Release();
    }

    // The z angle turned over the next `seconds` (wrapped per frame, so whole turns count).
    float Turned(const char* name, float seconds) {
        float total = 0, last = Find(name)->eulerAngles().z;
        float end = h.engine().time() + seconds;
        while (h.engine().time() < end - 1e-5f) {
            h.Frames(1);
            float z = Find(name)->eulerAngles().z;
            total += std::remainder(z - last, 360.0f);
            last = z;
        }
        return total;
    }

    // Holds right to the end of the road and waits until the bus is at its end point.
    void DriveToTheEnd() {
        ToTheDrive();
        Hold("Right", 10);
        EXPECT_TRUE(BusLeaving());
        EXPECT_TRUE(h.RunUntil([&] { return Find("Bus")->position().x >= 42 - 1e-3f; }, 5));
    }

    std::vector<std::string> opened;
    swtest::Harness h;
    sw::Vec3 at;
};

TEST(Scene8, ThePanThenTheArrowsRiseOneAfterTheOtherAndTheCameraTakesThemAlong) {
    Drive d;
    for (auto* b : {"Left", "Right", "Home", "RateUs", "Replay"})
        EXPECT_FALSE(sw::IsButtonInteractable(d.Find(b))) << b;
    float start = d.CameraX();
    d.h.Run(2);
    EXPECT_FLOAT_EQ(d.CameraX(), start);
    d.h.Run(2.25f);  // half the pan, linear
    EXPECT_NEAR(d.CameraX(), (start + kPanEnd) / 2, 0.1f);
    d.h.Run(2.3f);
    EXPECT_NEAR(d.CameraX(), kPanEnd, 1e-3f);
    // At once: both arrows live while still rising, carried by the camera with the bus.
    EXPECT_TRUE(sw::IsButtonInteractable(d.Find("Left")));
    EXPECT_TRUE(sw::IsButtonInteractable(d.Find("Right")));
    for (auto* o : {"Left", "Right", "Bus"}) EXPECT_EQ(d.Find(o)->parent(), d.Find("Main Camera")) << o;
    d.h.Run(1.05f);
    EXPECT_NEAR(d.Find("Left")->position().y, -3.2f, 1e-3f);
    EXPECT_LT(d.Find("Right")->position().y, -3.5f);
    d.h.Run(1);
    EXPECT_NEAR(d.Find("Right")->position().y, -3.2f, 1e-3f);
    for (auto* b : {"Home", "RateUs", "Replay"}) {
        EXPECT_FALSE(sw::IsButtonInteractable(d.Find(b))) << b;
        EXPECT_EQ(d.Find(b)->localScale().x, 0) << b;
    }
}

// Holding right adds up over any number of holds; the road ends after about 9.6 s in all.
TEST(Scene8, HoldingRightEndsTheRoadOnlyAfterAbout9Point6SecondsInAll) {
    struct Case {
        std::vector<float> holds;
        bool ends;
    };
    const Case kCases[] = {
        {{3, 3, 3}, false}, {{9.45f}, false},     {{2, 2, 2, 2, 1.2f}, false},
        {{9.7f}, true},     {{4, 4, 1.8f}, true}, {{1, 1, 1, 1, 1, 1, 1, 1, 1, 0.9f}, true},
    };
    for (const Case& c : kCases) {
        float total = 0;
        for (float s : c.holds) total += s;
        SCOPED_TRACE(std::to_string(c.holds.size()) + " holds, " + std::to_string(total) + " s");
        Drive d;
        d.ToTheDrive();
        for (float s : c.holds) {
            d.Hold("Right", s);
            float x = d.CameraX();
            d.h.Run(0.5f);
            if (!d.BusLeaving()) EXPECT_FLOAT_EQ(d.CameraX(), x);  // let go: it stands
        }
        EXPECT_EQ(d.BusLeaving(), c.ends);
        if (c.ends) {
            EXPECT_NEAR(d.CameraX(), kRoadEnd, 1e-3f);
        } else {
            // Each press and release takes a frame or two of its own.
            EXPECT_NEAR(d.CameraX(), kPanEnd + kSpeed * total, 0.15f * float(c.holds.size()));
            EXPECT_EQ(d.Find("Bus")->parent(), d.Find("Main Camera"));
        }
    }
}

// Left after right cancels the right drive; the next right press drives afresh from where the
// camera stands, and needs just the time its distance to the end takes.
TEST(Scene8, ALeftPressCancelsTheRightDriveAndTheNextRightStartsAfresh) {
    struct Case {
        float right, left;
    };
    const Case kCases[] = {{3, 1}, {6, 2.5f}, {2, 4}};  // the last one drives back past the start
    for (const Case& c : kCases) {
        SCOPED_TRACE("right " + std::to_string(c.right) + " s, left " + std::to_string(c.left) + " s");
        Drive d;
        d.ToTheDrive();
        d.Hold("Right", c.right);
        float afterRight = d.CameraX();
        d.Hold("Left", c.left);
        float x = d.CameraX();
        EXPECT_NEAR(x, std::fmax(kPanEnd, afterRight - kSpeed * c.left), 0.1f);
        // Right again: the cancelled drive does not come back; a fresh one runs at 4 units/s.
        float need = (kRoadEnd - x) / kSpeed;
        d.Hold("Right", need - 0.2f);
        EXPECT_FALSE(d.BusLeaving());
        EXPECT_NEAR(d.CameraX(), kRoadEnd - kSpeed * 0.2f, 0.1f);
        d.Hold("Right", 0.35f);
        EXPECT_TRUE(d.BusLeaving());
    }
}

// Which way the camera goes and the bus's wheels turn for each arrow at the pan's end.
TEST(Scene8, AtThePanEndLeftSpinsTheWheelsInPlaceAndRightDrivesOn) {
    struct Case {
        const char* arrow;
        float cameraMoves;  // units in one second
        float wheelTurn;    // sign of the turn: left counter-clockwise, right clockwise
    };
    const Case kCases[] = {{"Left", 0, 1}, {"Right", kSpeed, -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arrow);
        Drive d;
        d.ToTheDrive();
        float x = d.CameraX();
        d.Press(c.arrow);
        float turned = d.Turned("BusTyre1", 1);
        EXPECT_NEAR(d.CameraX() - x, c.cameraMoves, 0.1f);
        EXPECT_NEAR(turned, c.wheelTurn * 300, 30);
        EXPECT_NEAR(d.Turned("BusTyre2", 0.5f), c.wheelTurn * 150, 15);
        d.Release();
        float stood = d.CameraX();
        EXPECT_NEAR(d.Turned("BusTyre1", 1), 0, 1e-3f);  // let go: the wheels stand
        EXPECT_FLOAT_EQ(d.CameraX(), stood);
    }
}

// The car restarts at x 41, crosses in 11.2 s each time and never stops for the arrows.
TEST(Scene8, TheCarKeepsCrossingWhateverTheArrowsDo) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> holds;  // during the second crossing
    };
    const Case kCases[] = {
        {"no hands", {}},
        {"right held and let go again and again", {{"Right", 1}, {"Right", 2}, {"Right", 0.5f}}},
        {"left held at the pan's end", {{"Left", 3}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Drive d;
        sw::SceneObject* car = d.Find("Car");
        // Arrived at x -15: put back at x 41 in the same frame, so seen as a jump back.
        float lastX = car->position().x;
        auto arrived = [&] {
            float x = car->position().x;
            bool back = x > lastX + 1;
            lastX = x;
            return back;
        };
        // The first crossing starts wherever the content put the car.
        ASSERT_TRUE(d.h.RunUntil(arrived, 12));
        EXPECT_NEAR(car->position().x, 41, 5.0f / 60);
        EXPECT_NEAR(car->position().y, -2.3f, 1e-4f);
        float start = d.h.engine().time();
        if (!c.holds.empty()) {
            d.h.RunUntil([&] { return sw::IsButtonInteractable(d.Find("Right")); }, 10);
            d.h.Run(2.1f);
        }
        for (auto& [arrow, s] : c.holds) {
            d.Hold(arrow, s);
            EXPECT_FALSE(sw::HashTween::IsPaused(car));
            EXPECT_NE(d.Turned("CarTyre1", 0.2f), 0);
        }
        ASSERT_TRUE(d.h.RunUntil(arrived, 12));
        EXPECT_NEAR(d.h.engine().time() - start, 11.2f, 0.05f);
        EXPECT_NEAR(d.Turned("CarTyre2", 0.5f), 150, 15);  // its wheels never stop
    }
}

TEST(Scene8, TheBusLeavesAndTheEndButtonsPopInOneAfterTheOther) {
    Drive d;
    d.DriveToTheEnd();
    float arrived = d.h.engine().time();
    EXPECT_NEAR(d.Find("Bus")->position().y, -2.6f, 1e-3f);
    EXPECT_NEAR(d.Find("Left")->position().y, -6, 1e-3f);
    EXPECT_NEAR(d.Find("Right")->position().y, -6, 1e-3f);
    struct Pop {
        const char* button;
        float at;  // after the bus's arrival
    };
    const Pop kPops[] = {{"Replay", 0.75f}, {"RateUs", 1.5f}, {"Home", 2.25f}};
    for (const Pop& p : kPops) {
        SCOPED_TRACE(p.button);
        d.h.Run(arrived + p.at - 0.05f - d.h.engine().time());
        EXPECT_LT(d.Find(p.button)->localScale().x, 1);
        EXPECT_FALSE(sw::IsButtonInteractable(d.Find(p.button)));
        d.h.Run(0.1f);
        EXPECT_FLOAT_EQ(d.Find(p.button)->localScale().x, 1);
    }
    EXPECT_EQ(swtest::Played(d.h.engine(), "TaskSound14"), 1);
    EXPECT_EQ(swtest::Played(d.h.engine(), "EndP2"), 1);
    EXPECT_NEAR(swtest::LastPlayed(d.h.engine(), "TaskSound14") - arrived, 2.25f, 0.05f);
    for (auto* b : {"Home", "RateUs", "Replay"}) EXPECT_TRUE(sw::IsButtonInteractable(d.Find(b))) << b;
    // Nothing else was drawn from the random feedback.
    EXPECT_EQ(swtest::PlayedInOrder(d.h.engine(), {"TaskSound", "Hit"}),
              std::vector<std::string>{"TaskSound14"});
}

// Dropped out of view, the arrows drive no more: a press during the bus's exit used to take
// the camera back along the empty road and away from the end buttons for good.
TEST(Scene8, TheDroppedArrowsCannotDriveTheCameraAwayFromTheEnd) {
    Drive d;
    d.ToTheDrive();
    d.Press("Right");
    ASSERT_TRUE(d.h.RunUntil([&] { return d.BusLeaving(); }, 10));
    d.Release();
    EXPECT_FALSE(sw::IsButtonInteractable(d.Find("Left")));
    EXPECT_FALSE(sw::IsButtonInteractable(d.Find("Right")));
    d.Hold("Left", 2);  // still in view as it drops
    d.Hold("Left", 2);
    EXPECT_NEAR(d.CameraX(), kRoadEnd, 1e-3f);
    // The bus's wheels turned all the way out, and the end buttons came.
    EXPECT_LT(d.Turned("BusTyre1", 0.5f), -100);
    EXPECT_TRUE(d.h.RunUntil([&] { return sw::IsButtonInteractable(d.Find("Replay")); }, 8));
}

TEST(Scene8, HeldRightToTheEndLetsGoOnceAndTheWheelsKeepTurning) {
    Drive d;
    d.ToTheDrive();
    d.Press("Right");
    d.h.Run(9.8f);  // the road ends while the finger is still down
    ASSERT_TRUE(d.BusLeaving());
    EXPECT_LT(d.Turned("BusTyre1", 0.5f), -100);
    d.Release();
    EXPECT_LT(d.Turned("BusTyre2", 0.5f), -100);  // letting go now pauses nothing
}

TEST(Scene8, EndButtons) {
    struct Case {
        const char* button;
        std::string loads;  // the scene asked for, empty: the step stays
        std::string opens;  // the link opened
    };
    const Case kCases[] = {
        {"Replay", "Scene9", ""},
        {"Home", "mainmenu", ""},
        {"RateUs", "", "https://play.google.com/store/apps/details?id=com.slimeworks.factory"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.button);
        Drive d;
        d.DriveToTheEnd();
        ASSERT_TRUE(d.h.RunUntil([&] { return sw::IsButtonInteractable(d.Find("Home")); }, 3));
        d.h.TapObject(c.button);
        d.h.Frames(1);
        if (c.loads.empty()) {
            EXPECT_EQ(d.h.engine().sceneName(), "scene8");
            EXPECT_TRUE(sw::IsButtonInteractable(d.Find(c.button)));
        } else {
            EXPECT_EQ(d.h.engine().sceneName(), c.loads);
        }
        EXPECT_EQ(d.opened, c.opens.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opens});
    }
}

}  // namespace

namespace {

TEST(Scene8Timing, EveryTimedActionEndsNeitherEarlyNorLate) {
    Drive d;
    swtest::Harness& h = d.h;
    auto y = [&d](const char* name) { return d.Find(name)->position().y; };
    auto on = [&d](const char* name) { return sw::IsButtonInteractable(d.Find(name)); };
    auto popped = [&d](const char* name) { return d.Find(name)->localScale().x == 1; };
    swtest::ExpectEachOnTime(
        h, {{"the pan (2 s wait, 4.5 s)", 6.5f,
             [&] { return d.CameraX() == kPanEnd && on("Left") && on("Right"); }},
            {"the left arrow rises", 1, [&] { return y("Left") == -3.2f; }},
            {"then the right arrow", 1, [&] { return y("Right") == -3.2f; }},
            {"held right to the end of the road", (kRoadEnd - kPanEnd) / kSpeed,
             [&] { return d.CameraX() == kRoadEnd && d.BusLeaving(); }, [&] { d.Press("Right"); }},
            {"the left arrow drops", 0.5f, [&] { return y("Left") == -6; }},
            {"the right arrow drops", 0.5f, [&] { return y("Right") == -6; }, {}, true}});
    ASSERT_FALSE(::testing::Test::HasFailure());
    d.Release();

    // The bus goes on by itself at 4 units a second from wherever the arrows' drop left it;
    // then the end buttons pop in one after the other (0.25 s wait, 0.5 s each).
    sw::SceneObject* bus = d.Find("Bus");
    const sw::Vec3 out{42, -2.6f, 0};
    const float exit = (out - bus->position()).length() / kSpeed;
    swtest::ExpectEachOnTime(h, {{"the bus drives out", exit, [&] { return bus->position() == out; }},
                                 {"replay pops in", 0.75f, [&] { return popped("Replay"); }},
                                 {"then rate", 0.75f, [&] { return popped("RateUs"); }},
                                 {"then home, and all three come on", 0.75f, [&] {
                                      return popped("Home") && on("Home") && on("RateUs") && on("Replay");
                                  }}});
    ASSERT_FALSE(::testing::Test::HasFailure());

    // The car's crossings, from x 41 to -15 at 5 units a second, whatever the player does.
    sw::SceneObject* car = d.Find("Car");
    ASSERT_TRUE(h.RunUntil([&] { return car->position().x == 41; }, 15));
    h.Frames(1);
    swtest::ExpectEachOnTime(
        h, {{"the car crosses", 56.0f / 5, [&] { return car->position().x == 41; }},
            {"and again", 56.0f / 5, [&] { return car->position().x == 41; }, [&] { h.Frames(1); }}});
}

}  // namespace
