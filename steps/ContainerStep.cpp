/*
 * Runs the container cycle through timers and tween callbacks: StepStart schedules the ride in,
 * whose end offers the dials, and the sixth completed fill schedules the ride out, whose end
 * schedules NextCome. Fills of different dials may overlap; they meet only in FillCounter.
 */
#include "steps/ContainerStep.h"

#include "core/StepKit.h"
#include "platform/tween/Tween.h"

namespace {
const sw::Vec3 kMiddle{0, 0, 0};
const sw::Vec3 kRightOut{15, 0, 0};
constexpr float kRideIn = 4;
constexpr float kRideOut = 3;
constexpr float kGrow = 2;
constexpr float kLeaveAfterSixth = 1.5f;
constexpr float kNextAfterLeft = 1;
}  // namespace

// A: after the creation settings.
void ContainerStep::StepStart() {
    ButtonFalse();
    sw::PlayParticles("EndP1");
    FillCounter = 0;
    InvokeLater("ContainerIn", 1);
}

void ContainerStep::ButtonFalse() {
    ButtonsOff(Numbered("Gol", 1, kDials));
}

// B1
void ContainerStep::ContainerIn() {
    kit::ConveyorPlay(Wheels);
    sw::Tween::Move(Container, kMiddle, kRideIn).Ease(sw::Ease::Linear).OnComplete(this, [this] {
        Arrived();
        kit::ConveyorStop(Wheels);
        for (int i = 1; i <= kDials; ++i) kit::Offer(kit::Name("Arrow", i), kit::Name("Gol", i));
    });
}

// B2, the shared part
bool ContainerStep::IsDial(int num) const {
    // LightUp and Fill index their lists with num - 1 and check nothing, so a number wired in
    // content has to pass here first.
    if (num >= 1 && num <= kDials) return true;
    sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() + ": " + typeName() +
                                   ".GolButton has no dial " + std::to_string(num));
    return false;
}

void ContainerStep::Withdraw(int num) {
    kit::Withdraw(kit::Name("Arrow", num), kit::Name("Gol", num));
}

void ContainerStep::LightUp(int num) {
    Numbers[std::size_t(num - 1)]->SetActive(true);
    Lights[std::size_t(num - 1)]->SetActive(true);
}

void ContainerStep::Fill(int num, float wait, std::function<void()> full) {
    sw::Tween::Scale(BaseLayers[std::size_t(num - 1)], {1, 1, 1}, kGrow)
        .Delay(wait)
        .OnComplete(this, [this, full = std::move(full)] {
            sw::PlaySound("ButtonSound3");
            ParticlePlay();
            // The step's own effect runs before the count, so at the sixth fill it comes before
            // the ride out is scheduled.
            full();
            CountFill();
        });
}

void ContainerStep::CountFill() {
    FillCounter += 1;
    // The count does not know which dial finished: any order works, but a dial filled twice would
    // count twice, so each may be filled once per container.
    if (FillCounter == kDials) {
        FillCounter = 0;
        InvokeLater("ContainerOut", kLeaveAfterSixth);
    }
}

// B3
void ContainerStep::ContainerOut() {
    kit::ConveyorPlay(Wheels);
    sw::Tween::Move(Container, kRightOut, kRideOut).OnComplete(this, [this] {
        Left();
        InvokeLater("NextCome", kNextAfterLeft);
    });
}

void ContainerStep::Feedback() {
    SoundPlay();
    ParticlePlay();
}
