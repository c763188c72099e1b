#pragma once
#include "platform/Component.h"

namespace sw {

// Makes its object the main camera: the view follows the object's world position, so tweens,
// parents and hash tweens move the view like any other object. The last one enabled wins;
// a scene without one keeps the view at (0, 0, -10).
class CameraMount : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sw
