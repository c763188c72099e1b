// Steps 4 and 5 on their real scenes: one container cycle, played as one table over both
// steps where they are alike, and each step's own effects where they differ.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/StepKit.h"
#include "interaction/LoopRotateFast.h"
#include "platform/FolderContent.h"
#include "platform/components/Animator.h"
#include "platform/components/SpriteAnimation.h"
#include "platform/tween/HashTween.h"
#include "steps/ContainerStep.h"
#include "steps/scene4.h"
#include "steps/scene5.h"
#include "support/DoneOnTime.h"
#include "support/Harness.h"
#include "support/StepTest.h"

namespace {

using swtest::Played;

// Holds only what differs between the two steps. Whatever is not in here, such as the ride in and
// the 1.5 s pause before leaving, is expected to be the same in both.
struct ContainerCase {
    const char* scene;
    const char* nextScene;
    float fillTime;                    // from the press to the full compartment
    std::vector<std::string> arrival;  // prefixes of what plays when the container stands
    const char* celebration;           // sound once the next button has landed
    const char* caption;
    float jumpDelay;
};

// gtest finds this function by its name and argument type and uses it to print the parameter, so a
// failure shows the scene instead of raw bytes.
void PrintTo(const ContainerCase& c, std::ostream* os) {
    *os << c.scene;
}

// The arrival sounds are compared as prefixes and in this order, so "TaskSound" accepts any number
// behind it. The fill times include whatever wait a step puts before the growth, which scene4 has
// and scene5 does not.
const ContainerCase kSteps[] = {
    {"scene4", "scene5", 3.5f, {"TaskSound", "Hit"}, "TaskSound6", "GoodText", 2},
    {"scene5", "scene6", 2.0f, {"ButtonSound4", "ShineP1"}, "TaskSound3", "FuntasticText", 1},
};

// The unit of tolerance for timing checks; two frames are about 0.033 s.
constexpr float kFrame = 1.0f / 60;

// Names played in the game-time window [from, to].
std::vector<std::string> PlayedBetween(const sw::Engine& e, float from, float to) {
    // The margin of 0.0001 s absorbs rounding but is far smaller than a frame, so passing the same
    // time twice selects what was played in exactly that frame.
    std::vector<std::string> out;
    for (auto& ev : e.events)
        if (ev.time >= from - 1e-4f && ev.time <= to + 1e-4f) out.push_back(ev.name);
    return out;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Runs each test once for every row of kSteps, on a newly loaded scene.
class ContainerSteps : public ::testing::TestWithParam<ContainerCase> {
protected:
    // The step component sits on an object with the same name as its scene and is fetched through
    // the shared type ContainerStep, which lets one body drive both steps. If an ASSERT fails
    // here, gtest skips the test body.
    void SetUp() override {
        ASSERT_TRUE(h.Load(GetParam().scene));
        step = h.Find(GetParam().scene)->GetComponent<ContainerStep>();
        ASSERT_NE(step, nullptr);
    }

    sw::SceneObject* Gol(int n) { return h.Find(kit::Name("Gol", n)); }
    sw::SceneObject* Container() { return step->Container; }

    // Runs until the dials are offered: the container stands in the middle.
    void Arrive() {
        // The ride takes a 1 s wait and 4 s of travel, so the dials come on at about 5 s. Dial 1
        // stands for all six here; the opening test checks the others.
        ASSERT_TRUE(h.RunUntil([&] { return sw::IsButtonInteractable(Gol(1)); }, 6));
    }

    // Presses dial n and returns the game time of the press.
    float Press(int n) {
        h.TapObject(kit::Name("Gol", n));
        return h.engine().time();
    }

    // Presses all six dials within a second and returns the time of the last press.
    float PressAllQuickly() {
        float last = 0;
        // Six presses 0.15 s apart put about 0.75 s between the first and the last. A further 0.15
        // s runs after the last press, so the caller goes on that much later than the returned
        // time.
        for (int n = 1; n <= ContainerStep::kDials; ++n) {
            last = Press(n);
            h.Run(0.15f);
        }
        return last;
    }

    // Advances the scene by one frame to find out, so calling it moves the clock and counts
    // towards any timing around it.
    bool Moving(const sw::SceneObject* o) {
        sw::Vec3 before = o->position();
        h.Frames(1);
        return !(o->position() == before);
    }

    swtest::Harness h;
    ContainerStep* step = nullptr;
};

TEST_P(ContainerSteps, OpensWithDialsOffAndTheContainerRidesInOnTheRunningBelt) {
    const ContainerCase& c = GetParam();
    for (int n = 1; n <= 6; ++n) {
        EXPECT_FALSE(sw::IsButtonInteractable(Gol(n))) << n;
        EXPECT_EQ(sw::GetSpriteColor(h.Find(kit::Name("Arrow", n))).a, 0.0f) << n;
        EXPECT_FALSE(step->Numbers[std::size_t(n - 1)]->activeSelf()) << n;
        EXPECT_FALSE(step->Lights[std::size_t(n - 1)]->activeSelf()) << n;
        // A compartment counts as empty while its layer is nearly flat; it fills by growing to
        // full scale.
        EXPECT_LT(step->BaseLayers[std::size_t(n - 1)]->localScale().y, 0.1f) << n;
    }
    EXPECT_FALSE(sw::IsButtonInteractable(step->NextBtn));
    EXPECT_EQ(step->FillCounter, 0);
    h.Frames(1);
    EXPECT_EQ(Played(h.engine(), "EndP1"), 1);
    EXPECT_LT(Container()->position().x, -8);  // off screen, left of the belt

    h.Run(0.9f);
    EXPECT_LT(Container()->position().x, -14.9f);  // waits 1 s
    // Brings the time to 3 s, which is 2 s into the 4 s ride: -15 + 15 * 0.5 = -7.5. The belt
    // moves the container by 0.0625 units a frame, so the tolerance of 0.15 allows for about two
    // frames.
    h.Run(2.1f);
    EXPECT_NEAR(Container()->position().x, -15 + 15 * (2.0f / 4), 0.15f);  // linear, 4 s
    EXPECT_TRUE(h.Find("Belt")->GetComponent<sw::SpriteAnimation>()->playing());
    EXPECT_FALSE(sw::IsButtonInteractable(Gol(1)));

    Arrive();
    float arrived = h.engine().time();
    EXPECT_NEAR(arrived, 5, 2 * kFrame);
    EXPECT_EQ(Container()->position(), (sw::Vec3{0, 0, 0}));
    EXPECT_FALSE(h.Find("Belt")->GetComponent<sw::SpriteAnimation>()->playing());
    for (auto* w : step->Wheels) EXPECT_TRUE(sw::HashTween::IsPaused(w)) << w->name();
    for (int n = 1; n <= 6; ++n) {
        EXPECT_TRUE(sw::IsButtonInteractable(Gol(n))) << n;
        EXPECT_EQ(sw::GetSpriteColor(h.Find(kit::Name("Arrow", n))), (sw::Color{1, 1, 1, 1})) << n;
    }
    // Only the arrival frame is looked at. The size is compared first, so an extra sound fails the
    // test as surely as a missing one.
    std::vector<std::string> greeted = PlayedBetween(h.engine(), arrived, arrived);
    ASSERT_EQ(greeted.size(), c.arrival.size());
    for (std::size_t i = 0; i < greeted.size(); ++i)
        EXPECT_TRUE(StartsWith(greeted[i], c.arrival[i])) << greeted[i];
}

TEST_P(ContainerSteps, SixQuickPressesRunOverlappingFillsAndTheContainerLeavesAfterTheLastFill) {
    const ContainerCase& c = GetParam();
    Arrive();
    std::vector<float> pressed;
    for (int n = 1; n <= 6; ++n) {
        // Remembers each press separately, because each fill is timed against its own press and
        // not against the first or the last.
        pressed.push_back(Press(n));
        h.Run(0.15f);
    }
    ASSERT_LT(pressed.back() - pressed.front(), 1.0f);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_FALSE(sw::IsButtonInteractable(Gol(n))) << n;
        EXPECT_EQ(sw::GetSpriteColor(h.Find(kit::Name("Arrow", n))).a, 0.0f) << n;
        EXPECT_TRUE(step->Numbers[std::size_t(n - 1)]->activeSelf()) << n;
        EXPECT_TRUE(step->Lights[std::size_t(n - 1)]->activeSelf()) << n;
    }
    // Every chain ends on its own, its own fill time after its own press.
    h.RunUntil([&] { return Played(h.engine(), "ButtonSound3") == 6; }, c.fillTime + 1);
    // All fills take equally long, so they finish in the order of the presses and the n-th sound
    // can be matched with the n-th press.
    std::vector<float> full;
    for (auto& ev : h.engine().events)
        if (ev.name == "ButtonSound3") full.push_back(ev.time);
    ASSERT_EQ(full.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(full[i] - pressed[i], c.fillTime, 2 * kFrame) << "dial " << i + 1;
    for (auto* layer : step->BaseLayers) EXPECT_EQ(layer->localScale(), (sw::Vec3{1, 1, 1})) << layer->name();
    // The counter went up with each fill and was cleared when the sixth completed, ready for
    // another round.
    EXPECT_EQ(step->FillCounter, 0);

    // It stands until 1.5 s after the last completed fill, not after the sixth press.
    h.Run(1.4f);
    // At 1.4 s after the last fill the container must still stand, and at 1.55 s it must be on its
    // way, which brackets the pause of 1.5 s.
    EXPECT_EQ(Container()->position(), (sw::Vec3{0, 0, 0}));
    EXPECT_FALSE(h.Find("Belt")->GetComponent<sw::SpriteAnimation>()->playing());
    h.Run(0.15f);
    EXPECT_TRUE(Moving(Container()));
    EXPECT_TRUE(h.Find("Belt")->GetComponent<sw::SpriteAnimation>()->playing());
    // The ride out takes 3 s and has already begun, so by now the container has arrived at x 15
    // and the belt has stopped.
    h.Run(3);
    EXPECT_NEAR(Container()->position().x, 15, 1e-3f);
    EXPECT_FALSE(h.Find("Belt")->GetComponent<sw::SpriteAnimation>()->playing());
    EXPECT_EQ(step->FillCounter, 0);
}

// The repeated presses on dial 1 make seven in all, on five different dials. If they were counted,
// the total would reach six and send the container away with one compartment empty.
TEST_P(ContainerSteps, APressedDialCannotBePressedAgainSoFiveDialsNeverFinish) {
    Arrive();
    Press(1);
    h.Run(0.3f);
    Press(1);
    h.Run(0.3f);
    Press(1);
    for (int n = 2; n <= 5; ++n) Press(n);
    EXPECT_FALSE(sw::IsButtonInteractable(Gol(1)));
    // With the slowest fill of 3.5 s and the 1.5 s pause a container would have started to leave
    // after 5 s, so after 8 s it is certain that it stays.
    h.Run(8);
    EXPECT_EQ(Played(h.engine(), "ButtonSound3"), 5);
    // The count is kept at five, not cleared, so pressing dial 6 can still complete the round.
    EXPECT_EQ(step->FillCounter, 5);
    EXPECT_EQ(Container()->position(), (sw::Vec3{0, 0, 0}));
    EXPECT_TRUE(sw::IsButtonInteractable(Gol(6)));
    EXPECT_FALSE(sw::IsButtonInteractable(Gol(1)));
}

TEST_P(ContainerSteps, WheelsStandWhileTheContainerStandsAndTurnOnWhereTheyStopped) {
    ASSERT_FALSE(step->Wheels.empty());
    sw::SceneObject* wheel = step->Wheels.front();
    h.Run(2);
    EXPECT_TRUE(Moving(wheel) || wheel->eulerAngles().z != 0);
    Arrive();
    h.Frames(1);
    float stood = wheel->eulerAngles().z;
    PressAllQuickly();
    // The earliest departure is in scene5, 2 s of fill and 1.5 s of pause after the last press.
    // This check falls about 3.15 s after that press, so the wheels must still be at rest.
    h.Run(3);
    EXPECT_EQ(wheel->eulerAngles().z, stood);
    // On again the moment the container leaves, from the angle it stood at.
    ASSERT_TRUE(
        h.RunUntil([&] { return h.Find("Belt")->GetComponent<sw::SpriteAnimation>()->playing(); }, 5));
    float resumed = wheel->eulerAngles().z;
    // At 360 degrees a second a wheel turns 6 degrees a frame, so 12 degrees are allowed. A wheel
    // that started over from its first angle instead of going on would normally miss this.
    EXPECT_LT(std::fabs(resumed - stood), 360 * kFrame * 2);
    h.Frames(3);
    EXPECT_NE(wheel->eulerAngles().z, resumed);
    // And stand again once it has left.
    ASSERT_TRUE(
        h.RunUntil([&] { return !h.Find("Belt")->GetComponent<sw::SpriteAnimation>()->playing(); }, 4));
    EXPECT_TRUE(sw::HashTween::IsPaused(wheel));
}

// The list is emptied after loading, so stopping, restarting and stopping again all meet it
// without entries.
TEST_P(ContainerSteps, AnEmptyWheelsListStillRunsTheWholeStep) {
    const ContainerCase& c = GetParam();
    step->Wheels.clear();
    Arrive();
    PressAllQuickly();
    // From the last press scene4 needs 3.5 s to fill, 1.5 s pause, 3 s to leave, 1 s more, its 2 s
    // delay and a 2 s jump, 13 s together. Scene5 needs 10.5 s.
    ASSERT_TRUE(h.RunUntil([&] { return sw::IsButtonInteractable(step->NextBtn); }, 15));
    EXPECT_EQ(Played(h.engine(), c.celebration), 1);
    h.TapObject("NextBtn");
    EXPECT_EQ(h.engine().requestedScene(), c.nextScene);
}

TEST_P(ContainerSteps, TheCelebrationStartsOnlyWhenTheNextButtonLands) {
    const ContainerCase& c = GetParam();
    Arrive();
    PressAllQuickly();
    ASSERT_TRUE(h.RunUntil([&] { return Container()->position().x >= 15 - 1e-4f; }, 12));
    float left = h.engine().time();
    // Two sounds belong to the frame in which the container has left; the celebration must not be
    // among them.
    std::vector<std::string> feedback = PlayedBetween(h.engine(), left, left);
    ASSERT_EQ(feedback.size(), 2u);
    EXPECT_TRUE(StartsWith(feedback[0], "TaskSound"));
    EXPECT_TRUE(StartsWith(feedback[1], "Hit"));

    sw::SceneObject* next = step->NextBtn;
    sw::Vec3 waiting = next->position();
    // Makes sure that the button waits well away from its landing place, so the checks on its
    // movement cannot pass on a button that was there all along.
    EXPECT_GT((waiting - sw::Vec3{5.25f, -1.25f, 0}).length(), 3);
    int celebrated = Played(h.engine(), c.celebration);
    // 1 s later the jump is asked for; it starts after the step's delay and takes 2 s.
    h.Run(1 + c.jumpDelay - 0.1f);
    // For scene4 the jump begins 3 s after the container has left. The checks fall at 2.9 s, still
    // waiting, at 3.2 s, moving, and at 4.8 s, just before the landing at 5 s.
    EXPECT_EQ(next->position(), waiting);
    h.Run(0.3f);
    EXPECT_NE(next->position(), waiting);
    h.Run(1.6f);
    EXPECT_FALSE(sw::IsButtonInteractable(next));
    EXPECT_EQ(Played(h.engine(), c.celebration), celebrated);
    // The one so far was played at the start of the scene. The second belongs to the landing.
    EXPECT_EQ(Played(h.engine(), "EndP1"), 1);
    EXPECT_FALSE(h.Find(c.caption)->GetComponent<sw::Animator>()->enabled());

    ASSERT_TRUE(h.RunUntil([&] { return sw::IsButtonInteractable(next); }, 0.5f));
    float landed = h.engine().time();
    EXPECT_NEAR(landed - left, 1 + c.jumpDelay + 2, 3 * kFrame);
    EXPECT_NEAR(next->position().x, 5.25f, 1e-4f);
    EXPECT_NEAR(next->position().y, -1.25f, 1e-4f);
    // Exact names in exact order: in the landing frame the celebration comes first, then the
    // particles, and nothing else.
    EXPECT_EQ(PlayedBetween(h.engine(), landed, landed), (std::vector<std::string>{c.celebration, "EndP1"}));
    EXPECT_TRUE(h.Find(c.caption)->GetComponent<sw::Animator>()->enabled());

    h.Run(0.5f);
    h.TapObject("NextBtn");
    EXPECT_EQ(h.engine().requestedScene(), c.nextScene);
}

TEST_P(ContainerSteps, EveryTimedActionEndsNeitherEarlyNorLate) {
    const ContainerCase& c = GetParam();
    auto dialsOn = [&] {
        for (int n = 1; n <= 6; ++n)
            if (!sw::IsButtonInteractable(Gol(n))) return false;
        return true;
    };
    // The whole step as a chain of timed actions, each starting where the one before ended. The
    // ride in needs no action from the player.
    std::vector<swtest::TimedAction> run{{"rides in (1 s wait, 4 s)", 5, dialsOn}};
    // One dial at a time, each checked on its own.
    for (int n = 1; n <= 6; ++n)
        run.push_back({"compartment " + std::to_string(n) + " fills", c.fillTime,
                       [this, n] {
                           // Both signs are required: the n-th fill sound and the full size of
                           // this dial's own layer. The sound alone would not show which
                           // compartment was filled. The number is captured by value because the
                           // condition runs after the loop is over.
                           return Played(h.engine(), "ButtonSound3") == n &&
                                  step->BaseLayers[std::size_t(n - 1)]->localScale().x == 1;
                       },
                       [this, n] { Press(n); }});
    // Nothing is pressed here. The sixth fill starts the departure by itself, so the row has no
    // action.
    run.push_back({"rides out (1.5 s wait, 3 s)", 4.5f, [&] { return Container()->position().x == 15; }});
    run.push_back({"the next button jumps in (1 s, the step's wait, 2 s)", 1 + c.jumpDelay + 2,
                   [&] { return sw::IsButtonInteractable(step->NextBtn); }});
    swtest::ExpectEachOnTime(h, run);
}

// Names each instance after its scene, so a failure reads scene4 or scene5 instead of an index.
INSTANTIATE_TEST_SUITE_P(Steps, ContainerSteps, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<ContainerCase>& i) {
                             return std::string(i.param.scene);
                         });

// ---------------------------------------------------------------- what each step's dials do

TEST(Scene4Dials, KnobTurnsFanSpinsColourSpraysAndTheCompartmentWaitsThenFills) {
    swtest::Harness h;
    ASSERT_TRUE(h.Load("scene4"));
    auto* step = h.Find("scene4")->GetComponent<scene4>();
    ASSERT_TRUE(h.RunUntil([&] { return sw::IsButtonInteractable(h.Find("Gol3")); }, 6));
    // Dial numbers start at 1 and the arrays at 0, so everything that belongs to dial 3 is at
    // index 2.
    sw::SceneObject* knob = step->GolButtons[2];
    sw::SceneObject* fan = step->Fans[2];
    sw::SceneObject* layer = step->BaseLayers[2];
    EXPECT_EQ(fan->GetComponent<LoopRotateFast>(), nullptr);
    h.TapObject("Gol3");
    float pressed = h.engine().time();
    EXPECT_EQ(Played(h.engine(), "ColorP3"), 1);
    EXPECT_NE(fan->GetComponent<LoopRotateFast>(), nullptr);
    EXPECT_EQ(knob->eulerAngles().z, 0);
    // Far enough into the 2 s turn for the knob to have moved clearly, but still within the wait
    // before the compartment grows. The neighbours of dial 3 are checked too, since a press must
    // affect its own set alone.
    h.Run(1.2f);
    EXPECT_LT(knob->eulerAngles().z, -100);              // the dial turn
    EXPECT_LT(layer->localScale().y, 0.1f);              // still waiting
    EXPECT_EQ(step->GolButtons[1]->eulerAngles().z, 0);  // other dials stand
    EXPECT_EQ(step->Fans[1]->GetComponent<LoopRotateFast>(), nullptr);
    h.Run(0.5f);
    EXPECT_GT(layer->localScale().y, 0.01f);  // growing
    ASSERT_TRUE(h.RunUntil([&] { return Played(h.engine(), "ButtonSound3") == 1; }, 3));
    EXPECT_NEAR(h.engine().time() - pressed, 3.5f, 2 * kFrame);
    EXPECT_EQ(step->FillCounter, 1);
    // The turn ended long before the fill did, and no tween is left on the knob, so it turned once
    // and does not loop.
    EXPECT_EQ(sw::HashTween::Count(knob), 0);  // turned once, -1600 degrees in 2 s
}

TEST(Scene4Dials, FansKeepSpinningAfterTheContainerHasLeft) {
    swtest::Harness h;
    ASSERT_TRUE(h.Load("scene4"));
    auto* step = h.Find("scene4")->GetComponent<scene4>();
    ASSERT_TRUE(h.RunUntil([&] { return sw::IsButtonInteractable(h.Find("Gol1")); }, 6));
    for (int n = 1; n <= 6; ++n) h.TapObject(kit::Name("Gol", n));
    // The scene is played right to the end, past the moment when the belt and the wheels stop. The
    // fans are not tied to the belt and must still be turning.
    ASSERT_TRUE(h.RunUntil([&] { return sw::IsButtonInteractable(step->NextBtn); }, 16));
    for (auto* fan : step->Fans) {
        float before = fan->eulerAngles().z;
        h.Frames(2);
        EXPECT_NE(fan->eulerAngles().z, before) << fan->name();
        EXPECT_FALSE(sw::HashTween::IsPaused(fan)) << fan->name();
    }
}

TEST(Scene5Dials, GreenButtonLightsAndEachGlitterHidesTwoSecondsAfterItsOwnPress) {
    swtest::Harness h;
    ASSERT_TRUE(h.Load("scene5"));
    auto* step = h.Find("scene5")->GetComponent<scene5>();
    ASSERT_TRUE(h.RunUntil([&] { return sw::IsButtonInteractable(h.Find("Gol1")); }, 6));
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(sw::GetSpriteColor(step->GreenButtonnss[std::size_t(n - 1)]).a, 0.0f) << n;
        EXPECT_FALSE(step->Glitterss[std::size_t(n - 1)]->activeSelf()) << n;
    }
    h.TapObject("Gol1");
    float first = h.engine().time();
    // Half a second between the presses gives the two glitters different end times, 2 s and 2.5 s
    // after the first press. One shared timer would hide both together.
    h.Run(0.5f);
    h.TapObject("Gol2");
    EXPECT_EQ(sw::GetSpriteColor(step->GreenButtonnss[0]), (sw::Color{1, 1, 1, 1}));
    EXPECT_EQ(sw::GetSpriteColor(step->GreenButtonnss[1]), (sw::Color{1, 1, 1, 1}));
    EXPECT_TRUE(step->Glitterss[0]->activeSelf());
    EXPECT_TRUE(step->Glitterss[1]->activeSelf());
    EXPECT_GT(step->BaseLayers[0]->localScale().y, 0.1f);  // no wait before the fill

    ASSERT_TRUE(h.RunUntil([&] { return !step->Glitterss[0]->activeSelf(); }, 2));
    EXPECT_NEAR(h.engine().time() - first, 2, 2 * kFrame);
    EXPECT_TRUE(step->Glitterss[1]->activeSelf());
    // The fill takes the same 2 s as the glitter, so the first compartment is full when its
    // glitter goes.
    EXPECT_EQ(step->BaseLayers[0]->localScale(), (sw::Vec3{1, 1, 1}));
    ASSERT_TRUE(h.RunUntil([&] { return !step->Glitterss[1]->activeSelf(); }, 1));
    // The tolerance is wider than above because the second press is known only to lie about 0.5 s
    // after the first.
    EXPECT_NEAR(h.engine().time() - first, 2.5f, 0.1f);
    // The lit buttons stay lit.
    h.Run(1);
    EXPECT_EQ(sw::GetSpriteColor(step->GreenButtonnss[0]).a, 1.0f);
    EXPECT_EQ(Played(h.engine(), "ButtonSound3"), 2);
    // Two fills are done and four are missing, so the count stays and the container does not
    // leave.
    EXPECT_EQ(step->FillCounter, 2);
}

// ---------------------------------------------------------------- content faults

std::string SceneText(const std::string& scene) {
    std::string text, why;
    // Reads the real scene file, up to 16 MiB. The result is not checked here; if the text is
    // missing, the search for the array in the test below fails instead.
    sw::FolderContent(SW_ASSETS_DIR).Read("scenes/" + scene + ".json", text, 16u << 20, why);
    return text;
}

// The real scene text is shortened by one array entry and loaded, so the length check is tested on
// content that is otherwise valid.
TEST(ContainerStepContent, AShortDialArrayIsReportedBeforeTheStepStarts) {
    struct Case {
        const char* scene;
        const char* cut;  // the first entry of the array, removed
        const char* field;
    } cases[] = {
        {"scene4", "\"Fans\": [\"Fan1\", ", "Fans"},
        {"scene4", "\"BaseLayers\": [\"BaseLayer1\", ", "BaseLayers"},
        {"scene5", "\"Glitterss\": [\"Glitter1\", ", "Glitterss"},
    };
    for (const Case& c : cases) {
        std::string text = SceneText(c.scene);
        std::string cut = c.cut;
        std::size_t at = text.find(cut);
        ASSERT_NE(at, std::string::npos) << c.cut;
        // Keeps the text up to and including the bracket and drops the first entry with its comma.
        // "Fans": ["Fan1", "Fan2" becomes "Fans": ["Fan2", which is still valid JSON but has five
        // entries.
        text.replace(at, cut.size(), cut.substr(0, cut.find('[') + 1));
        swtest::Harness h;
        EXPECT_FALSE(h.engine().LoadSceneFromText(c.scene, text, std::string(c.scene) + ".json"));
        // The message must name the field, the step, the length needed and the length found, so
        // that whoever edits the scene can locate the fault.
        EXPECT_NE(h.engine().firstError().find(std::string(".") + c.field + ": " + c.scene +
                                               " needs a list of at least 6 entries, found 5"),
                  std::string::npos)
            << h.engine().firstError();
        // The run ends as a content error before any component wakes.
        EXPECT_TRUE(h.engine().quitRequested());
        EXPECT_EQ(h.engine().exitStatus(), 2);
    }
}

// GolButton is called directly with 7, the first number past the last dial. It must report the
// number as an error and leave the fill count alone.
TEST(ContainerStepContent, ADialNumberOutsideOneToSixIsReported) {
    swtest::Harness h;
    ASSERT_TRUE(h.Load("scene5"));
    auto* step = h.Find("scene5")->GetComponent<scene5>();
    step->GolButton(7);
    EXPECT_TRUE(h.engine().failed());
    EXPECT_NE(h.engine().firstError().find("no dial 7"), std::string::npos) << h.engine().firstError();
    EXPECT_EQ(step->FillCounter, 0);
}

}  // namespace
