#pragma once
#include "platform/Component.h"

// Bobs its arrow towards -x and back (it points right, at what lies there).
class RightArrowEffect : public sw::Component {
public:
    void Start() override;
};
