#pragma once
#include "platform/Component.h"

// The drop zone at the bus door in step 7. It takes the closed box over while it is still
// carried, puts it in the doorway and shrinks it away, then has the door closed.
class BusCollider : public sw::Component {
public:
    // The child of the zone's parent that marks where the loaded box goes.
    static constexpr int kBoxPointChild = 4;

    void OnTriggerEnter(sw::Collider& other) override;
};
