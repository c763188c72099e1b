#pragma once
#include "platform/Component.h"

// Breathes its object slightly narrower and back.
class ArrowEffect : public sw::Component {
public:
    void Start() override;
};
