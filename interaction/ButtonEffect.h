#pragma once
#include "platform/Component.h"

// Wobbles its button between +5 and -5 degrees.
class ButtonEffect : public sw::Component {
public:
    void Start() override;
};
