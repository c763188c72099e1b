#pragma once
// Soft objects: a triangle mesh drawn with per-vertex lighting (key light from the upper
// left, a glossy highlight, a darker rim) inside an ink outline, supersampled so its edge is
// as smooth as the SVG sprites around it.
#include <vector>

#include "platform/Math.h"
#include "platform/components/Mesh.h"
#include "platform/render/Canvas.h"

namespace sw {

// Normals may wind either way: 1 when they point away from the mesh's centre, else -1 (a
// sample of them decides). Both painters light a mesh with it.
float OutwardNormals(const Mesh& mesh);

// Where the mesh's local space lands: screen pixels (y down) per local unit, and the
// world rotation for normals.
struct MeshPlacement {
    float ox = 0, oy = 0;
    Vec3 ax, ay, az;  // screen x, y and world depth per local x, y, z
    Quat rotation;
};

// The colour of a vertex whose outward world normal is n (the camera looks along +z).
Color LitVertexColor(Vec3 n, Color base, float gloss);

// Vertex i as both painters light it: its screen place and depth, its outward world normal
// and its colour. `centre` is the vertices' mean (the normal of a mesh without normals points
// away from it), `flip` what OutwardNormals gave.
struct LitCorner {
    float x, y, z;
    Vec3 n;
    Color c;
};
inline LitCorner LightCorner(const Mesh& mesh, std::size_t i, const MeshPlacement& at, Vec3 centre,
                             float flip, Color base, float gloss) {
    const Vec3& p = mesh.vertices[i];
    LitCorner v;
    v.x = at.ox + at.ax.x * p.x + at.ay.x * p.y + at.az.x * p.z;
    v.y = at.oy + at.ax.y * p.x + at.ay.y * p.y + at.az.y * p.z;
    v.z = at.ax.z * p.x + at.ay.z * p.y + at.az.z * p.z;
    Vec3 nl =
        mesh.normals.size() == mesh.vertices.size() ? mesh.normals[i] * flip : (p - centre).normalized();
    v.n = (at.rotation * nl).normalized();
    Color tint = i < mesh.colors.size() ? mesh.colors[i] : Color{1, 1, 1, 1};
    v.c = LitVertexColor(v.n, {base.r * tint.r, base.g * tint.g, base.b * tint.b, 1}, gloss);
    return v;
}

class MeshPainter {
public:
    void Paint(Canvas& canvas, const Mesh& mesh, const MeshPlacement& at, Color base, float gloss,
               float outlinePx);

private:
    friend class MeshPainterReference;
    struct V {
        float x, y, z;
        Color c;
        Vec3 n;
    };
    // A painted mesh and everything its pixels came from.
    struct Painted {
        const Mesh* mesh = nullptr;
        std::vector<Vec3> vertices, normals;
        std::vector<Color> colors;
        std::vector<std::uint32_t> triangles;
        MeshPlacement at;
        Color base;
        float gloss = 0, outline = 0;
        PixelRect clip;
        Raster picture;
        int x = 0, y = 0;
        std::uint64_t used = 0;
        bool Same(const Mesh& m, const MeshPlacement& a, Color b, float g, float o, PixelRect c) const;
        void Keep(const Mesh& m, const MeshPlacement& a, Color b, float g, float o, PixelRect c);
    };
    static constexpr std::size_t kKept = 4;  // meshes whose pictures are kept
    Painted& Slot(const Mesh& mesh);
    // A corner in samples of the layer, and its colour in 0..255.
    struct Corner {
        float x, y, r, g, b;
    };
    // Paints a face's samples in the band: lit, or with ink only where nothing is yet.
    void Fill(const Corner& a, const Corner& b, const Corner& c, bool ink);
    struct Face {
        float depth;  // the sum of its corners' depths
        std::uint32_t index;
    };
    void SortFarFirst();
    // A face of a band: the face's entry and its first and last bands.
    struct BandSpan {
        std::uint32_t entry;
        int first, last;
    };
    static constexpr std::uint32_t kInkFace = 0x80000000u;  // an entry of an ink triangle
    std::vector<V> verts_;
    std::vector<Corner> corners_, pushed_;  // pushed_: the corners of the ink, pushed out
    std::vector<Face> order_, faces_;
    std::vector<std::uint64_t> keys_, spare_;
    std::vector<std::uint32_t> inks_, banded_;  // banded_: each band's entries, in order
    std::vector<std::size_t> bandAt_, fillAt_;  // where each band's entries start
    std::vector<BandSpan> spans_;
    std::vector<int> rowLo_, rowHi_;       // the samples painted on each row of the layer
    Raster layer_;                         // the samples of the band being painted
    int rows_ = 0, top_ = 0, bottom_ = 0;  // all the sample rows, and the band's first and last
    std::vector<Painted> painted_;
    std::uint64_t clock_ = 0;
    float offX_ = 0, offY_ = 0;
    bool plain_ = false;  // plain C++ only: what the vector routines are held to
};

}  // namespace sw
