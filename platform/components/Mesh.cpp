/*
 * Builds simple shapes as vertices and indexed triangles, then derives smooth normals from them.
 * Gumdrop reshapes a unit Blob and keeps its indices. Normals are not updated on their own, so a
 * change to the vertices must be followed by RecalculateNormals.
 */
#include "platform/components/Mesh.h"

#include <cmath>

#include "platform/Math.h"

namespace sw {

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        auto a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh
        // more.
        Vec3 n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = n.normalized();
}

Mesh Mesh::Blob(float rx, float ry, float rz, int rings, int segments) {
    Mesh m;
    if (rings < 2) rings = 2;
    if (segments < 3) segments = 3;
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * float(r) / float(rings);  // 0 at the top
        float y = sw::Cos(phi), s = sw::Sin(phi);
        // Runs to segments inclusive, repeating the first position, so a ring has segments + 1
        // vertices; idx relies on that stride.
        for (int k = 0; k <= segments; ++k) {
            float th = 2 * kPi * float(k) / float(segments);
            // Faces the camera (-z) with its front half.
            m.vertices.push_back({rx * s * sw::Cos(th), ry * y, -rz * s * sw::Sin(th)});
        }
    }
    auto idx = [segments](int r, int k) { return std::uint32_t(r * (segments + 1) + k); };
    for (int r = 0; r < rings; ++r)
        for (int k = 0; k < segments; ++k) {
            m.triangles.insert(m.triangles.end(), {idx(r, k), idx(r + 1, k), idx(r, k + 1)});
            m.triangles.insert(m.triangles.end(), {idx(r, k + 1), idx(r + 1, k), idx(r + 1, k + 1)});
        }
    m.RecalculateNormals();
    return m;
}

Mesh Mesh::Gumdrop(float rx, float ry, float rz, int rings, int segments) {
    Mesh m = Blob(1, 1, 1, rings, segments);
    const float belly = -0.4f * ry;  // height of the widest ring
    for (Vec3& v : m.vertices) {
        float s = std::sqrt(v.x * v.x + v.z * v.z), c = v.y;
        float r, y;
        if (c >= 0) {  // the top: half an ellipse
            r = s;
            y = belly + (ry - belly) * c;
        } else {  // the base: a squarish superellipse, flat underneath
            r = std::sqrt(s);
            // With ry = 1 the belly is at -0.4; c = -0.25 gives -0.4 - 0.6 * 0.5 = -0.7, and c =
            // -1 gives -1.
            y = belly - (ry + belly) * std::sqrt(-c);
        }
        // Changes the ring's radius from s to r; at the poles s is near 0 and must not divide.
        float k = s > 1e-6f ? r / s : 0.0f;
        v = {v.x * k * rx, y, v.z * k * rz};
    }
    m.RecalculateNormals();
    return m;
}

Mesh Mesh::Quad(float w, float h) {
    Mesh m;
    m.vertices = {{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}};
    // Wound so that the normals point to -z, towards the camera.
    m.triangles = {0, 2, 1, 0, 3, 2};
    m.RecalculateNormals();
    return m;
}

}  // namespace sw
