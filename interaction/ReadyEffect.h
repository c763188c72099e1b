#pragma once
#include "platform/Component.h"
#include "platform/Routine.h"

// Blinks its object's toolkit sprite every 0.2 s: shown, then transparent, for ever.
class ReadyEffect : public sw::Component {
public:
    void Start() override;

private:
    sw::Routine Blink();
};
