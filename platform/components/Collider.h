/*
 * Defines what a collider answers: a world-space box for overlap tests and a ray cast that reports
 * the hit.
 */
#pragma once
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

struct Bounds {
    Vec3 min, max;
    // Touching faces count as overlap: boxes that end and start at x = 2 overlap there.
    bool Overlaps(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

struct RaycastHit {
    class Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// Base of the colliders. The component's enabled flag is the collider's.
class Collider : public Component {
public:
    bool isTrigger = false;
    virtual Bounds worldBounds() const = 0;
    virtual bool Raycast(const Ray& ray, RaycastHit& hit) const = 0;
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace sw
