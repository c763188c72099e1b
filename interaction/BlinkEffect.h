#pragma once
#include "platform/Component.h"
#include "platform/Routine.h"

// Blinks its object's sprite: hidden, then shown, each for a random 0 ... 1 s, for ever.
class BlinkEffect : public sw::Component {
public:
    float time = 0;  // the wait in progress

    void Start() override;

private:
    sw::Routine Blink();
};
