#pragma once
#include "platform/Component.h"

// Bobs its arrow up and back, pointing at what to touch next.
class UpArrowEffect : public sw::Component {
public:
    void Start() override;
};
