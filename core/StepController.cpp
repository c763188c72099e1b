#include "core/StepController.h"

#include <cmath>

#include "core/CreationSettings.h"
#include "platform/Time.h"
#include "platform/components/Animator.h"

void StepController::Awake() {
    CreationSettings::Apply();
    StepStart();
}

void StepController::Update() {
    CreationSettings::LockOrientation();
    StepUpdate();
}

void StepController::SoundPlay() { sw::PlaySound("TaskSound" + std::to_string(sw::RandomRange(1, 14))); }

void StepController::ParticlePlay() { sw::PlayParticles("Hit" + std::to_string(sw::RandomRange(1, 5))); }

void StepController::Celebrate() {
    sw::PlaySound(settings_.sound);
    sw::PlayParticles(settings_.particles);
    if (sw::SceneObject* caption = sw::FindObject(settings_.caption)) {
        if (auto* anim = caption->GetComponent<sw::Animator>()) {
            anim->setEnabled(true);
        } else {
            sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() + ": \"" + settings_.caption +
                                           "\" has no animator");
        }
    }
}

void StepController::NextCome() {
    if (settings_.order == StepSettings::Order::None || !NextBtn) {
        sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() + ": " + typeName() +
                                       " has no next button to bring in");
        return;
    }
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

void StepController::NextButton() { sw::LoadScene(settings_.nextScene); }

std::vector<std::string> StepController::Numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

void StepController::ButtonsOff(const std::vector<std::string>& names) {
    for (auto& n : names) sw::SetButtonInteractable(n, false);
}

namespace {
// Hops from where the button stands onto the target; lands exactly on it.
sw::Routine JumpRoutine(sw::SceneObject* o, sw::Vec3 target, float delay, std::function<void()> landed) {
    if (delay > 0) co_await sw::WaitSeconds{delay};
    sw::Vec3 from = o->position();
    float t = 0;
    const float d = StepSettings::JumpDuration;
    while (t < d) {
        co_await sw::NextFrame{};
        t += sw::Time::deltaTime();
        float u = t >= d ? 1.0f : t / d;
        float eased = u * (2 - u);  // out-quadratic
        float hop = u * float(StepSettings::JumpCount);
        float f = hop - std::floor(hop);
        if (u >= 1) f = 0;
        sw::Vec3 p = sw::Lerp(from, target, eased);
        p.y += StepSettings::JumpPower * 4 * f * (1 - f);
        o->setPosition(p);
    }
    o->setPosition(target);
    landed();
}
}  // namespace

void StepController::JumpNextButton(std::function<void()> landed) {
    StartRoutine(JumpRoutine(NextBtn, settings_.jumpTarget, settings_.jumpDelay, std::move(landed)));
}
