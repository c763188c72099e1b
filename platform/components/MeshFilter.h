#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/components/Mesh.h"

namespace sw {

// Holds the object's own mesh instance. Content builds it from a shape description.
class MeshFilter : public Component {
public:
    Mesh mesh;
    std::string shape = "blob";  // "blob", "gumdrop" or "quad"
    Vec3 radii{1, 1, 0.6f};
    int rings = 24, segments = 48;
    void Awake() override;
};

}  // namespace sw
