#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/components/Mesh.h"

// Keeps every vertex of the object's mesh on a damped spring back to its rest position,
// so pushes (AddDeformingForce) dent the surface and it wobbles back. The object is
// assumed to be scaled alike on all axes; its local x scale stands for all three.
class MeshDeformer : public sw::Component {
public:
    float springForce = 20;  // stiffness of the pull back to rest
    float damping = 5;       // fraction of the velocity removed per second

    sw::Mesh* deformingMesh = nullptr;        // the mesh filter's own mesh, taken at start
    std::vector<sw::Vec3> originalVertices;   // rest positions, local space
    std::vector<sw::Vec3> displacedVertices;  // current positions, local space
    std::vector<sw::Vec3> vertexVelocities;   // local units per second
    float uniformScale = 1;

    void Start() override;
    void Update() override;

    // Pushes every vertex away from a world point; changes velocities only.
    void AddDeformingForce(sw::Vec3 point, float force);

    // One frame of springs over all vertices and the positions written into the mesh
    // (without normals). Update runs it with the frame time; benchmarks run it alone.
    void MoveVertices(float dt);

    // Smooth normals from the current positions: the face normals around each vertex,
    // weighted by area, gathered through an adjacency taken at start.
    void RecalculateNormals();

    void UpdateVertex(std::size_t i);
    void AddForceToVertex(std::size_t i, sw::Vec3 point, float force);

    // Per-frame constants of the spring step, derived once per frame.
    struct Frame {
        float pull = 0;   // springForce * dt * uniformScale
        float keep = 1;   // velocity kept after damping, never below 0
        float move = 0;   // dt / uniformScale
        float scale = 1;  // uniformScale
        float dt = 0;
    };

private:
    void TakeAdjacency();

    Frame frame_;
    static constexpr std::size_t kGroup = 6;      // faces summed per step
    std::vector<sw::Vec3> faceNormals_;           // per triangle, then one zero for padding
    std::vector<std::uint32_t> groupsStart_;      // per vertex, in groups; one more at the end
    std::vector<std::uint32_t> faces_;            // triangles around each vertex, padded
    std::vector<std::uint32_t> triangleCorners_;  // the mesh's valid triangles, three per face
    std::size_t triangleCount_ = 0;
};
