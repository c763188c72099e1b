#pragma once
// A lit mesh as coloured triangles, for painters without the compositor's mesh painter: the
// same lighting at the corners, the faces that look at the camera far ones first, over the
// ink of the rim pushed out along the screen-space normals.
#include <cstdint>
#include <vector>

#include "platform/render/DrawCommandList.h"

namespace sw {

class MeshTriangles {
public:
    // Appends the triangles of `cmd`'s mesh to `list` and sets `cmd`'s ranges.
    void Add(DrawCommand& cmd, DrawCommandList& list);

private:
    struct Corner {
        float x, y, z;
        Vec3 n;
        std::uint32_t color;
    };
    struct Face {
        float depth;
        std::uint32_t index;
    };
    std::vector<Corner> corners_;
    std::vector<Face> faces_;
};

}  // namespace sw
