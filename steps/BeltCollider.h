#pragma once
#include "platform/Component.h"

// The belt's drop zone in step 1. It takes an ingredient over while it is still being
// carried: counts it, makes it unpickable, snaps it onto the belt and lets it ride off.
class BeltCollider : public sw::Component {
public:
    static constexpr const char* kItemTag = "PickItems";

    void OnTriggerEnter(sw::Collider& other) override;
};
