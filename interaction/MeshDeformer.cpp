#include "interaction/MeshDeformer.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/components/MeshFilter.h"

SW_COMPONENT(MeshDeformer) {
    t.field("springForce", &MeshDeformer::springForce).field("damping", &MeshDeformer::damping);
}

namespace {

MeshDeformer::Frame MakeFrame(float springForce, float damping, float scale, float dt) {
    MeshDeformer::Frame f;
    f.pull = springForce * dt * scale;
    // A frame longer than 1 / damping would flip the velocities; stop them instead.
    f.keep = std::max(0.0f, 1 - damping * dt);
    f.move = dt / scale;
    f.scale = scale;
    f.dt = dt;
    return f;
}

// The frame is taken by value so the loop keeps it in registers.
inline void Spring(const sw::Vec3& rest, sw::Vec3& pos, sw::Vec3& vel, const MeshDeformer::Frame f) {
    sw::Vec3 v = vel;
    v -= (pos - rest) * f.pull;
    v *= f.keep;
    vel = v;
    pos += v * f.move;
}

inline void Push(const sw::Vec3& pos, sw::Vec3& vel, sw::Vec3 p, float force, const MeshDeformer::Frame f) {
    sw::Vec3 w = (pos - p) * f.scale;
    float len2 = sw::Dot(w, w);
    float len = std::sqrt(len2);
    // A vertex on the push point has no direction to go.
    if (len <= 1e-12f) return;
    float a = force / (1 + len2);
    vel += w * (a * f.dt / len);
}

}  // namespace

void MeshDeformer::Start() {
    auto* filter = object().GetComponent<sw::MeshFilter>();
    if (!filter) {
        sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() + ": \"" + object().name() +
                                       "\" has a MeshDeformer but no MeshFilter");
        return;
    }
    deformingMesh = &filter->mesh;
    uniformScale = object().localScale().x;  // a push may come before the first Update
    originalVertices = deformingMesh->vertices;
    displacedVertices = originalVertices;
    vertexVelocities.assign(originalVertices.size(), sw::Vec3{});
    TakeAdjacency();
    RecalculateNormals();
}

// The triangles never change, so which faces touch which vertex is worked out once; every
// frame then gathers instead of scattering into the normals. Each vertex's faces come in
// groups of kGroup, padded with a face whose normal stays zero, so the usual six faces
// around a vertex are summed by one fixed-size step.
void MeshDeformer::TakeAdjacency() {
    const auto& tris = deformingMesh->triangles;
    const std::size_t n = originalVertices.size();
    triangleCorners_.clear();
    // Triangles with an index outside the mesh are left out instead of read out of range.
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
        if (tris[t] < n && tris[t + 1] < n && tris[t + 2] < n)
            triangleCorners_.insert(triangleCorners_.end(), {tris[t], tris[t + 1], tris[t + 2]});
    triangleCount_ = triangleCorners_.size() / 3;
    faceNormals_.assign(triangleCount_ + 1, sw::Vec3{});  // the last one is the padding

    std::vector<std::uint32_t> valence(n, 0);
    for (std::uint32_t v : triangleCorners_) ++valence[v];
    groupsStart_.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        groupsStart_[i + 1] = groupsStart_[i] + std::uint32_t((valence[i] + kGroup - 1) / kGroup);
    faces_.assign(std::size_t(groupsStart_[n]) * kGroup, std::uint32_t(triangleCount_));
    std::vector<std::uint32_t> fill(n);
    for (std::size_t i = 0; i < n; ++i) fill[i] = groupsStart_[i] * kGroup;
    for (std::size_t c = 0; c < triangleCorners_.size(); ++c)
        faces_[fill[triangleCorners_[c]]++] = std::uint32_t(c / 3);
    deformingMesh->normals.assign(n, sw::Vec3{});
}

void MeshDeformer::RecalculateNormals() {
    if (!deformingMesh) return;
    const sw::Vec3* v = deformingMesh->vertices.data();
    const std::uint32_t* corner = triangleCorners_.data();
    sw::Vec3* face = faceNormals_.data();
    for (std::size_t t = 0; t < triangleCount_; ++t, corner += 3) {
        const sw::Vec3 a = v[corner[0]];
        face[t] = sw::Cross(v[corner[1]] - a, v[corner[2]] - a);
    }
    const std::uint32_t* start = groupsStart_.data();
    sw::Vec3* out = deformingMesh->normals.data();
    const std::size_t n = groupsStart_.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
        sw::Vec3 sum{};
        for (const std::uint32_t *g = faces_.data() + std::size_t(start[i]) * kGroup,
                                 *end = faces_.data() + std::size_t(start[i + 1]) * kGroup;
             g < end; g += kGroup) {
            static_assert(kGroup == 6);
            sum += (face[g[0]] + face[g[1]]) + (face[g[2]] + face[g[3]]) + (face[g[4]] + face[g[5]]);
        }
        out[i] = sum;
    }
    // Normalised in blocks so the square roots and divisions run side by side.
    constexpr std::size_t kBlock = 8;
    std::size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        float inv[kBlock];
        for (std::size_t j = 0; j < kBlock; ++j) inv[j] = sw::Dot(out[i + j], out[i + j]);
        for (std::size_t j = 0; j < kBlock; ++j) inv[j] = inv[j] > 1e-24f ? 1.0f / std::sqrt(inv[j]) : 0.0f;
        for (std::size_t j = 0; j < kBlock; ++j) out[i + j] *= inv[j];
    }
    for (; i < n; ++i) {
        const float len2 = sw::Dot(out[i], out[i]);
        out[i] *= len2 > 1e-24f ? 1.0f / std::sqrt(len2) : 0.0f;
    }
}

void MeshDeformer::Update() {
    if (!deformingMesh) return;
    uniformScale = object().localScale().x;
    // Positions move by velocity / scale: a flat object has nothing to move.
    if (uniformScale == 0) return;
    MoveVertices(sw::Time::deltaTime());
    RecalculateNormals();
}

void MeshDeformer::MoveVertices(float dt) {
    if (!deformingMesh) return;
    frame_ = MakeFrame(springForce, damping, uniformScale, dt);
    const Frame f = frame_;
    const std::size_t n = std::min(displacedVertices.size(), deformingMesh->vertices.size());
    const sw::Vec3* rest = originalVertices.data();
    sw::Vec3* pos = displacedVertices.data();
    sw::Vec3* vel = vertexVelocities.data();
    sw::Vec3* out = deformingMesh->vertices.data();
    for (std::size_t i = 0; i < n; ++i) {
        Spring(rest[i], pos[i], vel[i], f);
        out[i] = pos[i];
    }
}

void MeshDeformer::UpdateVertex(std::size_t i) {
    Spring(originalVertices[i], displacedVertices[i], vertexVelocities[i], frame_);
}

void MeshDeformer::AddDeformingForce(sw::Vec3 point, float force) {
    if (uniformScale == 0) return;
    frame_ = MakeFrame(springForce, damping, uniformScale, sw::Time::deltaTime());
    const Frame f = frame_;
    const sw::Vec3 p = object().InverseTransformPoint(point);
    const std::size_t n = displacedVertices.size();
    const sw::Vec3* pos = displacedVertices.data();
    sw::Vec3* vel = vertexVelocities.data();
    for (std::size_t i = 0; i < n; ++i) Push(pos[i], vel[i], p, force, f);
}

void MeshDeformer::AddForceToVertex(std::size_t i, sw::Vec3 point, float force) {
    Push(displacedVertices[i], vertexVelocities[i], point, force, frame_);
}
