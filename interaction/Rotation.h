#pragma once
#include "platform/Component.h"

// Turns its object slowly clockwise through many turns.
class Rotation : public sw::Component {
public:
    void Start() override;
};
