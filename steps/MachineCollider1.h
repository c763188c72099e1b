#pragma once
#include "platform/Component.h"

// The colouring machine's first inlet: open during the first pour, it takes the bottle over.
class MachineCollider1 : public sw::Component {
public:
    void OnTriggerEnter(sw::Collider& other) override;
};
