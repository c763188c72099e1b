#pragma once
// Soft objects: a triangle mesh drawn with per-vertex lighting (key light from the upper
// left, a glossy highlight, a darker rim) inside an ink outline, supersampled so its edge is
// as smooth as the SVG sprites around it.
#include <vector>

#include "platform/Math.h"
#include "platform/components/Mesh.h"
#include "platform/render/Canvas.h"

namespace sw {

// Where the mesh's local space lands: screen pixels (y down) per local unit, and the
// world rotation for normals.
struct MeshPlacement {
    float ox = 0, oy = 0;
    Vec3 ax, ay, az;  // screen x, y and world depth per local x, y, z
    Quat rotation;
};

// The colour of a vertex whose outward world normal is n (the camera looks along +z).
Color LitVertexColor(Vec3 n, Color base, float gloss);

class MeshPainter {
public:
    void Paint(Canvas& canvas, const Mesh& mesh, const MeshPlacement& at, Color base, float gloss, float outlinePx);

private:
    struct V {
        float x, y, z;
        Color c;
        Vec3 n;
    };
    void Fill(float scale, const V& a, const V& b, const V& c, bool solid, std::uint32_t ink);
    struct Face {
        float depth;  // the sum of its corners' depths
        std::uint32_t index;
    };
    std::vector<V> verts_;
    std::vector<Face> order_;
    std::vector<int> rowLo_, rowHi_;  // the samples painted on each row of the layer
    Raster layer_, small_;
    float offX_ = 0, offY_ = 0;
};

}  // namespace sw
