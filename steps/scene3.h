#pragma once
// Step 3, the colouring machine. So far it holds what the ad facade relies on: the live
// controller in `instance`, the colour tapped last in `slimeID`, and `unlock()`, which lifts
// the lock overlays of every colour the preference store marks as unlocked. The machine run
// itself builds on this.
#include <vector>

#include "core/StepController.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

class scene3 : public StepController {
public:
    // The controller of the loaded step-3 scene, set when it is created (before its start);
    // absent once that scene is gone.
    static scene3* instance;

    scene3();
    ~scene3() override;

    std::vector<sw::SceneObject*> lockImages;  // lock overlays of colours 2 ... 6
    int slimeID = 0;                           // the colour number tapped last
    sw::Color off{1, 1, 1, 0};                 // a lock overlay's colour once its colour is unlocked

    void OnDestroy() override;

    // Never restores a lock: a colour once unlocked stays unlocked.
    void unlock();

protected:
    void StepStart() override;
};
