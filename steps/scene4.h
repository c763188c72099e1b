#pragma once
#include "steps/ContainerStep.h"

// Step 4, container filling: each pressed dial turns its knob, starts its fan for good,
// lights its number and lamp, sprays its colour and, after 1.5 s, fills its compartment.
class scene4 : public ContainerStep {
public:
    scene4() : ContainerStep(4) {}

    std::vector<sw::SceneObject*> GolButtons;  // entry n - 1: the knob of dial n
    std::vector<sw::SceneObject*> Fans;        // entry n - 1 spins from the press of dial n on

    void GolButton(int num) override;

protected:
    void Arrived() override;
    void Left() override;
};
