#pragma once
#include "platform/Component.h"

// Spins its object slowly clockwise for ever.
class LoopRotate : public sw::Component {
public:
    void Start() override;
};
