#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

// Spins its object about y at 100 degrees per second of game time.
class Rotate : public sw::Component {
public:
    sw::Vec3 angle;

    void Start() override;
    void Update() override;
};
