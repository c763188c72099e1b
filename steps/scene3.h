#pragma once
// Step 3, the colouring machine. This holds what the ad facade relies on: the live
// controller in `instance`, the colour tapped last in `slimeID`, and `unlock()`, which
// lifts the lock overlays of every colour the preference store marks as unlocked.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

class scene3 : public sw::Component {
public:
    // The controller of the loaded step-3 scene; absent once that scene is gone.
    static scene3* instance;

    std::vector<sw::SceneObject*> lockImages;  // lock overlays of colours 2 ... 6
    int slimeID = 0;                           // the colour number tapped last
    sw::Color off{1, 1, 1, 0};                 // the lock overlay's colour once unlocked

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Never restores a lock: a colour once unlocked stays unlocked.
    void unlock();
};
