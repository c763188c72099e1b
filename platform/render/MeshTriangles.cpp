/*
 * Turns a draw command's mesh into a run of indexed vertices at the end of the shared list. Each
 * mesh vertex is lit once into corners_, which both passes read: the ink pass writes three
 * vertices of its own per triangle, the lit pass appends the whole corner set once and shares it
 * through indices. Depth is not written to the list, so what covers what rests on index order.
 */
#include "platform/render/MeshTriangles.h"

#include <algorithm>
#include <cmath>

#include "platform/components/Mesh.h"
#include "platform/render/MeshPainter.h"

namespace sw {

namespace {

std::uint32_t Premultiplied(Color c, float alpha) {
    Tint t = Tint::FromColor(c.r, c.g, c.b, alpha);
    auto v = [](int x) { return std::uint32_t(std::min(255, (x * 255 + 128) / 256)); };
    return v(t.a) << 24 | v(t.r) << 16 | v(t.g) << 8 | v(t.b);
}

}  // namespace

void MeshTriangles::Add(DrawCommand& cmd, DrawCommandList& list) {
    // The compositor's lighting at the corners: faces that look at the camera, far ones first,
    // over the ink of the rim pushed out along the screen-space normals.
    const Mesh& mesh = *cmd.mesh;
    const MeshPlacement& at = cmd.at;
    std::size_t n = mesh.vertices.size();
    const auto& tri = mesh.triangles;
    if (n == 0 || tri.size() < 3) return;
    // One index out of range drops the whole mesh before anything is appended, leaving the list
    // and the command's ranges as they were.
    for (std::uint32_t i : tri)
        if (i >= n) return;
    Vec3 centre;
    for (auto& v : mesh.vertices) centre += v;
    centre = centre / float(n);
    float flip = OutwardNormals(mesh);
    corners_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        LitCorner lit = LightCorner(mesh, i, at, centre, flip, cmd.base, cmd.gloss);
        corners_[i] = {lit.x, lit.y, lit.z, lit.n, Premultiplied(lit.c, cmd.base.a)};
    }
    auto& verts = list.vertices();
    auto& idx = list.indices();
    cmd.firstVertex = std::uint32_t(verts.size()), cmd.firstIndex = std::uint32_t(idx.size());
    std::size_t count = tri.size() / 3;
    const std::uint32_t ink =
        Premultiplied(Color{0x2B / 255.0f, 0x24 / 255.0f, 0x40 / 255.0f, 1}, cmd.base.a);
    if (cmd.outlinePx > 0)
        for (std::size_t t = 0; t < count; ++t) {
            const Corner &a = corners_[tri[t * 3]], &b = corners_[tri[t * 3 + 1]],
                         &c = corners_[tri[t * 3 + 2]];
            // Ink is needed near the silhouette, where some normal is nearly edge-on: z of -0.9,
            // -0.8 and -0.6 is skipped, -0.9, -0.8 and -0.2 goes on.
            if (std::min({std::fabs(a.n.z), std::fabs(b.n.z), std::fabs(c.n.z)}) > 0.5f) continue;
            if (a.n.z + b.n.z + c.n.z > 0.3f) continue;
            for (const Corner* e : {&a, &b, &c}) {
                idx.push_back(std::uint32_t(verts.size()) - cmd.firstVertex);
                // World y points up and screen y down, hence the minus.
                verts.push_back({e->x + e->n.x * cmd.outlinePx, e->y - e->n.y * cmd.outlinePx, 0, 0, ink});
            }
        }
    faces_.clear();
    for (std::size_t t = 0; t < count; ++t) {
        const Corner &a = corners_[tri[t * 3]], &b = corners_[tri[t * 3 + 1]], &c = corners_[tri[t * 3 + 2]];
        if (a.n.z + b.n.z + c.n.z > 0.3f) continue;
        faces_.push_back({a.z + b.z + c.z, std::uint32_t(t)});
    }
    // Stable, so faces of equal depth keep the mesh's order.
    std::stable_sort(faces_.begin(), faces_.end(),
                     [](const Face& a, const Face& b) { return a.depth > b.depth; });
    // Indices count from firstVertex: after two ink triangles lit is 6, and mesh vertex 4 becomes
    // index 10.
    auto lit = std::uint32_t(verts.size()) - cmd.firstVertex;
    for (std::size_t i = 0; i < n; ++i)
        verts.push_back({corners_[i].x, corners_[i].y, 0, 0, corners_[i].color});
    for (const Face& f : faces_)
        for (int k = 0; k < 3; ++k) idx.push_back(lit + tri[f.index * 3 + std::uint32_t(k)]);
    cmd.vertexCount = std::uint32_t(verts.size()) - cmd.firstVertex;
    cmd.indexCount = std::uint32_t(idx.size()) - cmd.firstIndex;
}

}  // namespace sw
