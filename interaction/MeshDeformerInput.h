#pragma once
#include "platform/Component.h"

// While the primary pointer is held, pushes the soft object under it: a ray from the main
// camera through the pointer, the nearest hit only, the push point lifted off the surface.
class MeshDeformerInput : public sw::Component {
public:
    float force = 10;          // strength of the push, every frame while held
    float forceOffset = 0.1f;  // lift of the push point along the hit normal

    void Update() override;
};
