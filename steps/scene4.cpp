/*
 * Adds knobs, fans and colour sprays to the shared container step: its overrides supply the
 * feedback on arrival, the reaction to a dial and the belt stop on leaving.
 */
#include "steps/scene4.h"

#include "core/StepKit.h"
#include "interaction/LoopRotateFast.h"
#include "platform/tween/HashTween.h"

SW_COMPONENT(scene4) {
    t.required("Container", &scene4::Container);
    DescribeStep(t);
    t.required("GolButtons", &scene4::GolButtons, scene4::kDials)
        .required("Fans", &scene4::Fans, scene4::kDials)
        .required("Numbers", &scene4::Numbers, scene4::kDials)
        .required("Lights", &scene4::Lights, scene4::kDials)
        .required("BaseLayers", &scene4::BaseLayers, scene4::kDials)
        .required("Wheels", &scene4::Wheels);
    DescribeContainerStep(t);
}

// B1, on arrival
void scene4::Arrived() {
    Feedback();
}

// B2
void scene4::GolButton(int num) {
    // Checked first because num - 1 indexes the lists below: dial 1 is entry 0.
    if (!IsDial(num)) return;
    Withdraw(num);
    sw::HashTween::DialTurn(GolButtons[std::size_t(num - 1)]);
    Fans[std::size_t(num - 1)]->AddComponent<LoopRotateFast>();
    LightUp(num);
    sw::PlayParticles(kit::Name("ColorP", num));
    // The callback is empty, as nothing started here is ended by it when the compartment is full.
    Fill(num, 1.5f, [] {});
}

// B3, once the container has left
void scene4::Left() {
    kit::ConveyorStop(Wheels);
    Feedback();
}
