// docs/adding-a-step.md followed for a small ninth step: a controller, its registration, its
// settings row and a scene (tests/fixtures/ninth_step), played by the built-in player from the
// step's start to the scene its next button leads to.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Player.h"
#include "core/StepController.h"
#include "core/StepKit.h"
#include "platform/tween/Tween.h"
#include "support/Harness.h"

namespace {

// A settings row of its own: the stock table holds steps 1 ... 8.
StepSettings BonusSettings() {
    return {9,
            StepSettings::Order::CelebrationFirst,
            "TaskSound6",
            "EndP1",
            "GoodText",
            {5.4f, -2.45f, 0},
            1,
            "Scene9"};
}

}  // namespace

// The step: its dial is offered with an arrow; pressed, the lamp grows and the step is done.
class bonusstep : public StepController {
public:
    bonusstep() : StepController(BonusSettings()) {}
    sw::SceneObject* Lamp = nullptr;

    void ButtonFalse() override { ButtonsOff({"Gol1"}); }
    void GolButton() {
        kit::Withdraw("Arrow1", "Gol1");
        sw::Tween::Scale(Lamp, {1, 1, 1}, 1).OnComplete(this, [this] {
            SoundPlay();
            InvokeLater("NextCome", 0.5f);
        });
    }

protected:
    void StepStart() override {
        ButtonFalse();
        kit::Offer("Arrow1", "Gol1");
    }
};

SW_COMPONENT(bonusstep) {
    DescribeStep(t);
    t.required("Lamp", &bonusstep::Lamp).method("GolButton", &bonusstep::GolButton);
}

TEST(NinthStep, AStepAddedByTheGuideIsPlayedByTheBuiltInPlayerToItsNextScene) {
    std::ifstream in(std::string(SW_TEST_FIXTURES) + "/ninth_step/bonusstep.json");
    std::stringstream text;
    text << in.rdbuf();
    swtest::Harness h;
    ASSERT_TRUE(h.engine().LoadSceneFromText("bonusstep", text.str(), "bonusstep.json"))
        << h.engine().firstError();
    Player player(h.engine(), Player::Config{.stuckAfter = 10});
    while (!player.stuck() && !h.Logged("scene Scene9") && h.engine().time() < 60) {
        player.Tick();
        h.Frames(1);
    }
    EXPECT_FALSE(h.engine().failed()) << h.engine().firstError();
    EXPECT_FALSE(player.stuck()) << player.stuckReason();
    EXPECT_TRUE(h.Logged("autoplay: tap Gol1"));
    EXPECT_TRUE(h.Logged("autoplay: tap NextBtn"));
    EXPECT_TRUE(h.Logged("scene Scene9"));
    EXPECT_GT(h.engine().time(), 3.0f);  // the lamp's second, the wait and the button's jump
}
