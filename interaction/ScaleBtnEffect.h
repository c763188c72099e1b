#pragma once
#include "platform/Component.h"

// Pulses its object to 1.1 times in x and y and back.
class ScaleBtnEffect : public sw::Component {
public:
    void Start() override;
};
