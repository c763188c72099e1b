#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {
struct Material;
}

// Scrolls the background's shared material sideways with game time and raises the two
// particle systems that play in front of it.
class bgScrollling : public sw::Component {
public:
    float speed = 0;  // texture widths per second
    sw::Vec2 savedOffset;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    sw::Material* material() const;
    bool saved_ = false;  // nothing to put back before the offset was read
};
