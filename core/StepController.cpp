/*
 * Runs the frame common to the step scenes: Awake applies the shared settings before StepStart,
 * and Update locks the orientation before StepUpdate. NextCome makes the next button jump in and
 * celebrates before the jump or on landing, as settings_.order says. The button is made
 * interactable only once it has landed, and NextButton loads the scene named in settings_.
 */
#include "core/StepController.h"

#include "core/CreationSettings.h"
#include "core/StepKit.h"
#include "platform/components/Animator.h"
#include "platform/tween/Tween.h"

void StepController::Awake() {
    CreationSettings::Apply();
    StepStart();
}

void StepController::Update() {
    CreationSettings::LockOrientation();
    StepUpdate();
}

void StepController::SoundPlay() {
    sw::PlaySound("TaskSound" + std::to_string(sw::RandomRange(1, 14)));
}

void StepController::ParticlePlay() {
    sw::PlayParticles("Hit" + std::to_string(sw::RandomRange(1, 5)));
}

void StepController::Celebrate() {
    sw::PlaySound(settings_.sound);
    sw::PlayParticles(settings_.particles);
    if (auto* anim = kit::Need<sw::Animator>(settings_.caption, "animator")) anim->setEnabled(true);
}

void StepController::NextCome() {
    // Without an order, the error is reported and neither the celebration nor the jump starts.
    if (settings_.order == StepSettings::Order::None) {
        sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() + ": " + typeName() +
                                       " has no next button to bring in");
        return;
    }
    // Captured by value, so landing enables the button that was current here even if NextBtn
    // changes during the jump.
    sw::SceneObject* next = NextBtn;
    if (settings_.order == StepSettings::Order::CelebrationFirst) {
        Celebrate();
        JumpNextButton([next] { sw::SetButtonInteractable(next, true); });
    } else {
        JumpNextButton([this, next] {
            Celebrate();
            sw::SetButtonInteractable(next, true);
        });
    }
}

void StepController::NextButton() {
    sw::LoadScene(settings_.nextScene);
}

// Both ends are included: "Btn", 2, 4 gives Btn2, Btn3, Btn4; first above last gives an empty
// list.
std::vector<std::string> StepController::Numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

void StepController::ButtonsOff(const std::vector<std::string>& names) {
    for (auto& n : names) sw::SetButtonInteractable(n, false);
}

void StepController::JumpNextButton(std::function<void()> landed) {
    sw::Tween::Jump(NextBtn, settings_.jumpTarget, StepSettings::JumpPower, StepSettings::JumpCount,
                    StepSettings::JumpDuration)
        .Delay(settings_.jumpDelay)
        .OnComplete(this, std::move(landed));
}
