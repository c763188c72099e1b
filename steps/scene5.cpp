/*
 * Adds green buttons and glitter to the shared container step through its three overrides, for
 * arrival, a pressed dial and departure.
 */
#include "steps/scene5.h"

#include "core/StepKit.h"

SW_COMPONENT(scene5) {
    t.required("Container", &scene5::Container);
    DescribeStep(t);
    t.required("GreenButtonnss", &scene5::GreenButtonnss, scene5::kDials)
        .required("Glitterss", &scene5::Glitterss, scene5::kDials)
        .required("Numbers", &scene5::Numbers, scene5::kDials)
        .required("Lights", &scene5::Lights, scene5::kDials)
        .required("BaseLayers", &scene5::BaseLayers, scene5::kDials)
        .required("Wheels", &scene5::Wheels);
    DescribeContainerStep(t);
}

// B1, on arrival
void scene5::Arrived() {
    sw::PlaySound("ButtonSound4");
    sw::PlayParticles("ShineP1");
}

// B2
void scene5::GolButton(int num) {
    // Rejects a bad number before num - 1 is used as an index.
    if (!IsDial(num)) return;
    Withdraw(num);
    sw::ShowSprite(GreenButtonnss[std::size_t(num - 1)]);
    sw::SceneObject* glitter = Glitterss[std::size_t(num - 1)];
    glitter->SetActive(true);
    LightUp(num);
    // The lambda keeps its own glitter pointer, so dials filling at the same time each switch off
    // the right one.
    Fill(num, 0, [glitter] { glitter->SetActive(false); });
}

// B3, once the container has left
void scene5::Left() {
    Feedback();
    kit::ConveyorStop(Wheels);
}
