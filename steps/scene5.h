#pragma once
#include "steps/ContainerStep.h"

// Step 5, glitter filling: each pressed dial lights its green button, number and lamp and
// fills its compartment at once under its own glitter, which goes when the compartment is full.
class scene5 : public ContainerStep {
public:
    scene5() : ContainerStep(5) {}

    std::vector<sw::SceneObject*> GreenButtonnss;  // entry n - 1: the lit cap of dial n
    std::vector<sw::SceneObject*> Glitterss;       // entry n - 1: active while compartment n fills

    void GolButton(int num) override;

protected:
    void Arrived() override;
    void Left() override;
};
