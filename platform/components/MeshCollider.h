#pragma once
#include "platform/components/Collider.h"

namespace sw {

// Ray casts against the triangles of the object's mesh filter (as it is now).
class MeshCollider : public Collider {
public:
    Bounds worldBounds() const override;
    bool Raycast(const Ray& ray, RaycastHit& hit) const override;
};

}  // namespace sw
