// The behaviour every step controller shares, on small fixture scenes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/CreationSettings.h"
#include "core/StepController.h"
#include "platform/components/Animator.h"
#include "support/Harness.h"

namespace {

// Stand-ins for a celebration-first and a jump-first step, with the real table values.
class fixturestep1 : public StepController {
public:
    fixturestep1() : StepController(1) {}
};
// Counts the calls to its two hooks and notes the orientation seen at the start, so a test can
// tell what the base class did before StepStart from what it does in each frame.
class fixturestep4 : public StepController {
public:
    fixturestep4() : StepController(4) {}
    int started = 0, frames = 0;
    std::string orientationAtStart;

protected:
    void StepStart() override {
        ++started;
        orientationAtStart = sw::App::orientation();
    }
    void StepUpdate() override { ++frames; }
};

}  // namespace

// The registered name must match the text given to StepScene, which uses it as component type,
// object name and button target. The scene also sets NextBtn and wires NextButton, so the type has
// to describe both for the load to succeed.
SW_COMPONENT(fixturestep1) {
    DescribeStep(t);
}
SW_COMPONENT(fixturestep4) {
    DescribeStep(t);
}

namespace {

// The text ends with a comma, so another object must follow it. StepScene ends with the
// controller, which has none.
std::string Sound(const std::string& n) {
    return R"({"name": ")" + n +
           R"(", "components": [{"type": "AudioSource", "clip": "sounds/TaskSound1.wav"}]},)";
}
std::string Particles(const std::string& n) {
    return R"({"name": ")" + n + R"(", "components": [{"type": "ParticleSystem"}]},)";
}

// A step scene with every object the shared behaviour touches.
std::string StepScene(const std::string& controller) {
    std::string s = R"({"objects": [)";
    // One more sound than the random range uses, so a draw of 14 would find its object and be
    // noticed.
    for (int i = 1; i <= 14; ++i) s += Sound("TaskSound" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) s += Particles("Hit" + std::to_string(i));
    s += Particles("EndP1");
    // GoodText's animator and Next's collider and button all start disabled, so the tests can see
    // the controller switch them on. Next waits at (9, -2).
    s += R"({"name": "GoodText", "components": [{"type": "Animator", "enabled": false,
              "keys": [{"time": 0, "scale": [0, 0, 1]}, {"time": 0.5, "scale": [1, 1, 1]}]}]},
           {"name": "Next", "position": [9, -2, 0], "components": [
              {"type": "SpriteRenderer", "sprite": "sprites/common/btn_next.svg"},
              {"type": "BoxCollider", "size": [1.6, 1.6, 1], "enabled": false},
              {"type": "Button", "enabled": false, "onClick": [{"target": ")" +
         controller + R"(", "method": "NextButton"}]}]},
           {"name": ")" +
         controller + R"(", "components": [{"type": ")" + controller + R"(", "NextBtn": "Next"}]}
         ]})";
    return s;
}

// Both the kind and the name must match. The count covers everything logged so far, so a repeated
// sound raises it.
int Played(sw::Engine& e, const std::string& what, const std::string& name) {
    int n = 0;
    for (auto& ev : e.events)
        if (ev.what == what && ev.name == name) ++n;
    return n;
}

TEST(StepController, RandomFeedbackStaysInItsRanges) {
    swtest::Harness h;
    ASSERT_TRUE(h.LoadText(StepScene("fixturestep1")));
    auto* step = h.Find("fixturestep1")->GetComponent<fixturestep1>();
    // With 13 sounds drawn evenly, the chance of missing a given one in 3000 tries is about
    // e^-240, so a missing name points to the range and not to bad luck.
    for (int i = 0; i < 3000; ++i) {
        step->SoundPlay();
        step->ParticlePlay();
    }
    std::set<std::string> sounds, particles;
    // Whatever isn't a sound goes into the particle set, so an unexpected kind of event shows up
    // there as an extra name.
    for (auto& ev : h.engine().events) (ev.what == "sound" ? sounds : particles).insert(ev.name);
    std::set<std::string> wantSounds, wantParticles;
    for (int i = 1; i <= 13; ++i) wantSounds.insert("TaskSound" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) wantParticles.insert("Hit" + std::to_string(i));
    EXPECT_EQ(sounds, wantSounds);  // every one drawn, "TaskSound14" never
    EXPECT_EQ(particles, wantParticles);
}

TEST(StepController, CreationSettingsThenStepStartAndOrientationEveryFrame) {
    swtest::Harness h;
    // All three settings start at values other than those expected later, so the checks can't pass
    // on what was already there. They are set before the load because the controller's start runs
    // during it.
    sw::MainCamera().setAspect(2.1f);
    sw::App::SetFullScreen(true);
    sw::App::SetOrientation("Portrait");
    ASSERT_TRUE(h.LoadText(StepScene("fixturestep4")));
    auto* step = h.Find("fixturestep4")->GetComponent<fixturestep4>();
    EXPECT_FLOAT_EQ(sw::MainCamera().aspect(), 1.6f);
    EXPECT_FALSE(sw::App::fullScreen());
    EXPECT_EQ(step->started, 1);
    EXPECT_EQ(step->orientationAtStart, "Portrait");  // the lock is a per-frame job
    h.Frames(1);
    EXPECT_EQ(sw::App::orientation(), "LandscapeLeft");
    // Changing the orientation again shows that it is reapplied in later frames and not just set
    // once.
    sw::App::SetOrientation("Portrait");
    h.Frames(3);
    EXPECT_EQ(sw::App::orientation(), "LandscapeLeft");
    // One frame and then three. The load itself counts as none.
    EXPECT_EQ(step->frames, 4);
}

TEST(StepController, CelebrationFirstPlaysAtOnceAndButtonWorksOnLanding) {
    swtest::Harness h;
    ASSERT_TRUE(h.LoadText(StepScene("fixturestep1")));
    auto* step = h.Find("fixturestep1")->GetComponent<fixturestep1>();
    sw::SceneObject* next = h.Find("Next");
    step->NextCome();
    // No frame has run since NextCome, so the celebration must start inside the call itself.
    EXPECT_EQ(Played(h.engine(), "sound", "TaskSound6"), 1);
    EXPECT_EQ(Played(h.engine(), "particles", "EndP1"), 1);
    EXPECT_TRUE(h.Find("GoodText")->GetComponent<sw::Animator>()->enabled());
    EXPECT_FALSE(sw::IsButtonInteractable(next));

    h.Run(0.9f);  // the 1 s delay: still where it waited
    EXPECT_FLOAT_EQ(next->position().x, 9);
    // Now at 2.9 s, just short of the landing at 3 s, which is 1 s of delay plus 2 s of jump. The
    // next run goes to 3.1 s.
    h.Run(2.0f);
    EXPECT_FALSE(sw::IsButtonInteractable(next));
    h.Run(0.2f);
    EXPECT_TRUE(sw::IsButtonInteractable(next));
    EXPECT_NEAR(next->position().x, 5.4f, 1e-4f);
    EXPECT_NEAR(next->position().y, -2.45f, 1e-4f);
    // Still one, so landing doesn't repeat the celebration.
    EXPECT_EQ(Played(h.engine(), "sound", "TaskSound6"), 1);
}

TEST(StepController, JumpFirstCelebratesOnLanding) {
    swtest::Harness h;
    ASSERT_TRUE(h.LoadText(StepScene("fixturestep4")));
    auto* step = h.Find("fixturestep4")->GetComponent<fixturestep4>();
    sw::SceneObject* next = h.Find("Next");
    step->NextCome();
    h.Run(3.9f);  // 2 s delay + 2 s jump
    // At 3.9 s the jump is still under way, and neither the celebration nor the button may have
    // started.
    EXPECT_EQ(Played(h.engine(), "sound", "TaskSound6"), 0);
    EXPECT_EQ(Played(h.engine(), "particles", "EndP1"), 0);
    EXPECT_FALSE(h.Find("GoodText")->GetComponent<sw::Animator>()->enabled());
    EXPECT_FALSE(sw::IsButtonInteractable(next));
    // Reaches 4.1 s, just past the landing at 4 s.
    h.Run(0.2f);
    EXPECT_EQ(Played(h.engine(), "sound", "TaskSound6"), 1);
    EXPECT_EQ(Played(h.engine(), "particles", "EndP1"), 1);
    EXPECT_TRUE(h.Find("GoodText")->GetComponent<sw::Animator>()->enabled());
    EXPECT_TRUE(sw::IsButtonInteractable(next));
    // The landing place depends on the step: (5.25, -1.25) here, but (5.4, -2.45) for step 1.
    EXPECT_NEAR(next->position().x, 5.25f, 1e-4f);
    EXPECT_NEAR(next->position().y, -1.25f, 1e-4f);
}

TEST(StepController, NextButtonAsksForTheNextSceneOnly) {
    swtest::Harness h;
    ASSERT_TRUE(h.LoadText(StepScene("fixturestep4")));
    // Called directly, since the button that is wired to it starts disabled.
    h.Find("fixturestep4")->GetComponent<fixturestep4>()->NextButton();
    // The target is the step number plus one, so step 4 asks for scene5.
    EXPECT_EQ(h.engine().requestedScene(), "scene5");
    // The call only records the request. With no frame run since, the current scene is still the
    // fixture.
    EXPECT_EQ(h.engine().sceneName(), "fixture");
}

}  // namespace
