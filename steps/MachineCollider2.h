#pragma once
#include "platform/Component.h"

// The colouring machine's second inlet: open during the second pour, it takes the bottle over.
class MachineCollider2 : public sw::Component {
public:
    void OnTriggerEnter(sw::Collider& other) override;
};
