#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace sw {

// Triangle mesh in the object's local space.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Color> colors;             // optional per-vertex tint
    std::vector<std::uint32_t> triangles;  // three indices per triangle
    void RecalculateNormals();
    // A smooth, slightly flattened blob (a UV sphere squashed on y), for soft objects.
    static Mesh Blob(float radiusX, float radiusY, float radiusZ, int rings, int segments);
    // A blob sitting on a surface: a round top over a wide belly and a flat, rounded base,
    // within the same box as Blob (widest at 30 % of the height). Same vertex layout as Blob.
    static Mesh Gumdrop(float radiusX, float radiusY, float radiusZ, int rings, int segments);
    static Mesh Quad(float w, float h);
};

}  // namespace sw
