#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

// Moves its object along its own axes at speed x direction units per second.
class ScrollScript : public sw::Component {
public:
    sw::Vec2 speed;
    sw::Vec2 direction;

    void Update() override;
};
