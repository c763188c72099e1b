#pragma once
#include "platform/Component.h"

// Bobs its arrow down and back, pointing at what to touch next.
class DownArrowEffect : public sw::Component {
public:
    void Start() override;
};
