#pragma once
#include "platform/components/Collider.h"

namespace sw {

// A box in the object's local space (scaled and turned with it); trigger zones and pickable items.
class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    Bounds worldBounds() const override;
    bool Raycast(const Ray& ray, RaycastHit& hit) const override;
};

}  // namespace sw
