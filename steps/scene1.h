#pragma once
#include "core/StepController.h"

// Step 1: a popup explains the task; the player drags the 23 ingredients onto the belt,
// whose zone (BeltCollider) counts them; the 23rd brings the celebration and the next button.
class scene1 : public StepController {
public:
    static constexpr int kItems = 23;

    scene1() : StepController(1) {}

    sw::SceneObject* PopUp = nullptr;
    sw::SceneObject* OkBtn = nullptr;
    // True until the completion has been seen, so that it fires once.
    bool Next = true;

    // Button handler of OkBtn: the popup shrinks away. Not switched off, so every press closes
    // it again and plays its sound and sparkle once more.
    void OKButton();

protected:
    void StepStart() override;
    void StepUpdate() override;
};
