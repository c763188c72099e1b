// The game kept open for three rounds on the real scenes: the built-in player plays, and the
// test takes step 8's home after the first round and the end screen's home after the second.
// Each new round must rebuild every step: fresh controllers and counters, the statics on the
// new controllers, and the shared state reset or kept as each field has it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Player.h"
#include "core/GameManager.h"
#include "steps/ContainerStep.h"
#include "steps/scene2.h"
#include "steps/scene3.h"
#include "steps/scene4.h"
#include "steps/scene5.h"
#include "steps/scene6.h"
#include "steps/scene7.h"
#include "support/Harness.h"
#include "support/StepTest.h"

namespace {

struct Shared {
    bool exit;
    int PickCounter, ColorSelect, BottleDrag, Counter, DragSortOrder;
    static Shared Now() {
        const GameManager& g = GameManager::Instance();
        return {g.exit, g.PickCounter, g.ColorSelect, g.BottleDrag, g.Counter, g.DragSortOrder};
    }
    bool operator==(const Shared&) const = default;
};

void PrintTo(const Shared& s, std::ostream* os) {
    *os << "{exit " << s.exit << ", PickCounter " << s.PickCounter << ", ColorSelect " << s.ColorSelect
        << ", BottleDrag " << s.BottleDrag << ", Counter " << s.Counter << ", DragSortOrder "
        << s.DragSortOrder << "}";
}

// One scene as it was just created, and the shared state the frame before.
struct Visit {
    int round;
    std::string scene;
    Shared before, after;
    bool scene3Static, scene7Static;  // each static names this scene's controller (or none)
    int counters;                     // the step's own counters added up (-1: no step)
};

// The step controller of the scene just created, if the scene is a step.
template <class T>
T* Controller(swtest::Harness& h, const char* name) {
    sw::SceneObject* o = h.Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}

int StepCounters(swtest::Harness& h, const std::string& scene) {
    if (scene == "scene2") {
        auto* c = Controller<scene2>(h, "scene2");
        return c ? c->counter + c->PourCounter : -1;
    }
    if (scene == "scene4" || scene == "scene5") {
        auto* c = scene == "scene4" ? static_cast<ContainerStep*>(Controller<scene4>(h, "scene4"))
                                    : static_cast<ContainerStep*>(Controller<scene5>(h, "scene5"));
        return c ? c->FillCounter : -1;
    }
    if (scene == "scene6") {
        auto* c = Controller<scene6>(h, "scene6");
        return c ? c->counter : -1;
    }
    if (scene == "scene7") {
        auto* c = Controller<scene7>(h, "scene7");
        return c ? c->counter : -1;
    }
    return -1;
}

class ThreeRounds {
public:
    ThreeRounds() : h_(Options()), player_(h_.engine()) {
        h_.engine().onLog = [this](const std::string& line) {
            if (line.rfind("scene ", 0) == 0 && line.find(' ', 6) == std::string::npos)
                Created(line.substr(6));
        };
    }

    // Plays from launch: home from step 8, home from the end screen, then up to step 8 again.
    void Play() {
        ASSERT_TRUE(h_.Load("splash"));
        // Round 1 ends with step 8's home, round 2 goes on to the end screen and its home.
        PlayUntil([&] { return round_ == 1 && TakeHome("scene8", "Home"); }, 700);
        if (::testing::Test::HasFatalFailure()) return;
        PlayUntil([&] { return round_ == 2 && TakeHome("Scene9", "HomeButton"); }, 700);
        if (::testing::Test::HasFatalFailure()) return;
        PlayUntil([&] { return round_ == 3 && scene_ == "scene8"; }, 700);
        h_.Run(2);  // the last step runs on a little
        EXPECT_FALSE(h_.engine().failed()) << h_.engine().firstError();
    }

    const std::vector<Visit>& visits() const { return visits_; }

private:
    static swtest::HarnessOptions Options() {
        swtest::HarnessOptions o;
        o.memoryMb = 1024;  // rewards at once, no ad to sit through
        return o;
    }

    void PlayUntil(const std::function<bool()>& done, float limit) {
        const float end = h_.engine().time() + limit;
        while (!done()) {
            ASSERT_LT(h_.engine().time(), end) << "in " << scene_ << ", round " << round_;
            ASSERT_FALSE(player_.stuck()) << player_.stuckReason();
            Dirty();
            before_ = Shared::Now();
            player_.Tick();
            h_.Frames(1);
        }
    }

    // Once `button` of `scene` can be pressed and has settled, the test presses it itself.
    bool TakeHome(const char* scene, const char* button) {
        if (scene_ != scene) return false;
        sw::SceneObject* b = h_.Find(button);
        if (!b || !sw::IsButtonInteractable(b)) return false;
        h_.Run(0.5f);
        before_ = Shared::Now();
        h_.TapObject(button);
        h_.Frames(2);
        EXPECT_EQ(scene_, "mainmenu") << button << " of " << scene;
        return true;
    }

    // Values the coming step must reset, left where a step that does not use them would
    // leave them; `exit` is set where no step writes it, so that keeping it shows.
    void Dirty() {
        GameManager& g = GameManager::Instance();
        if (scene_ == "loading") {
            g.PickCounter = 7;
            g.exit = true;
        }
        if (scene_ == "scene2") g.BottleDrag = 5;
        if (scene_ == "scene6") g.Counter = 4;
    }

    void Created(const std::string& scene) {
        scene_ = scene;
        if (scene == "mainmenu") ++round_;
        Visit v{round_, scene, before_, Shared::Now(), false, false, StepCounters(h_, scene)};
        v.scene3Static = scene3::instance == (scene == "scene3" ? Controller<scene3>(h_, "scene3") : nullptr);
        v.scene7Static =
            scene7::InstanceScene7 == (scene == "scene7" ? Controller<scene7>(h_, "scene7") : nullptr);
        visits_.push_back(v);
    }

    swtest::Harness h_;
    Player player_;
    std::string scene_;
    int round_ = 0;
    Shared before_{};
    std::vector<Visit> visits_;
};

std::vector<std::string> Steps() {
    std::vector<std::string> s;
    for (int i = 1; i <= 8; ++i) s.push_back("scene" + std::to_string(i));
    return s;
}

TEST(Rounds, HomeFromStepEightAndFromTheEndScreenLeadsToANewRoundWithEveryStepRebuilt) {
    swtest::FreshGameState();
    ThreeRounds run;
    run.Play();
    if (::testing::Test::HasFatalFailure()) return;

    // The flow: each round from the menu through the loading screen and all eight steps.
    std::vector<std::string> want = {"splash"};
    for (int round = 1; round <= 3; ++round) {
        want.push_back("mainmenu");
        want.push_back("loading");
        for (auto& s : Steps()) want.push_back(s);
        if (round == 2) want.push_back("Scene9");
    }
    std::vector<std::string> got;
    for (auto& v : run.visits()) got.push_back(v.scene);
    ASSERT_EQ(got, want);

    // What each step resets at creation; every other field keeps the value it had.
    const std::map<std::string, int Shared::*> resets = {
        {"scene1", &Shared::PickCounter}, {"scene3", &Shared::BottleDrag}, {"scene7", &Shared::Counter}};
    for (const Visit& v : run.visits()) {
        SCOPED_TRACE("round " + std::to_string(v.round) + ", " + v.scene);
        Shared expected = v.before;
        if (auto r = resets.find(v.scene); r != resets.end()) {
            EXPECT_NE(v.before.*(r->second), 0) << "a value left from before to reset";
            expected.*(r->second) = 0;
        }
        // The menu's play, in the frame that asks for the loading screen, clears `exit`.
        if (v.scene == "loading") expected.exit = false;
        EXPECT_EQ(v.after, expected);
        EXPECT_TRUE(v.scene3Static) << "scene3::instance is this visit's controller, or none outside step 3";
        EXPECT_TRUE(v.scene7Static) << "InstanceScene7 is this visit's controller, or none outside step 7";
        if (v.scene == "scene2" || v.scene == "scene4" || v.scene == "scene5" || v.scene == "scene6" ||
            v.scene == "scene7")
            EXPECT_EQ(v.counters, 0);
    }

    // The colour and the packing order of the round before are still there when the next
    // round begins, until steps 3 and 7 set them again.
    for (const Visit& v : run.visits())
        if (v.round > 1 && v.scene == "scene1") {
            EXPECT_NE(v.after.ColorSelect, 0) << "round " << v.round;
            EXPECT_NE(v.after.DragSortOrder, 0) << "round " << v.round;
        }
}

}  // namespace
