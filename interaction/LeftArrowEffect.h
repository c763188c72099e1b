#pragma once
#include "platform/Component.h"

// Bobs its arrow towards +x and back (it points left, at what lies there).
class LeftArrowEffect : public sw::Component {
public:
    void Start() override;
};
