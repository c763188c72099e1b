#pragma once
#include "platform/Component.h"

// Spins its object fast clockwise for ever (fans, belt wheels).
class LoopRotateFast : public sw::Component {
public:
    void Start() override;
};
