// The soft slime: springs that hold a mesh at rest, pushes from the pointer that dent it,
// and the wobble back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "interaction/MeshDeformer.h"
#include "platform/components/AudioSource.h"
#include "platform/components/MeshFilter.h"
#include "screens/slimeEnd.h"
#include "support/Harness.h"

namespace {

using sw::Vec3;

// Tests fill this with designated initialisers, which must follow the order of declaration, so
// reordering the fields breaks those calls.
struct SoftOptions {
    float scale = 1;
    // Measured in the mesh's own units. The radius in the world is scale times radius, so scale 2
    // with radius 0.5 gives a ball of world radius 1.
    float radius = 1;
    Vec3 position{0, 0, 0};
    bool glass = false;  // a plain collider in front of the left half
    bool twin = false;   // a second ball with the same mesh description, to the right
};

// One soft ball facing the camera, the pointer watcher, and optionally a pane in front.
std::string SoftScene(const SoftOptions& o) {
    // Writes fixed notation with six decimals, so 0.625 becomes 0.625000, which JSON accepts as a
    // number.
    auto num = [](float v) { return std::to_string(v); };
    // The array is left open after the watcher. Each optional object brings its own leading comma,
    // and the return adds the closing brackets.
    std::string s = R"({"objects": [
      {"name": "Soft", "position": [)" +
                    num(o.position.x) + "," + num(o.position.y) + "," + num(o.position.z) +
                    R"(], "scale": [)" + num(o.scale) + "," + num(o.scale) + "," + num(o.scale) + R"(],
       "components": [
         {"type": "MeshFilter", "radii": [)" +
                    num(o.radius) + "," + num(o.radius) + "," + num(o.radius) +
                    R"(], "rings": 16, "segments": 32},
         {"type": "MeshCollider"}, {"type": "MeshDeformer"}]},
      {"name": "Watcher", "components": [{"type": "MeshDeformerInput"}]})";
    // With the default options the first ball ends at x = 1 and the twin begins at x = 2, so a
    // pointer on one misses the other.
    if (o.twin)
        s += R"(,
      {"name": "Twin", "position": [3, 0, 0], "components": [
         {"type": "MeshFilter", "radii": [1, 1, 1], "rings": 16, "segments": 32},
         {"type": "MeshCollider"}, {"type": "MeshDeformer"}]})";
    // The box spans x from -2 to 0, y from -2 to 2 and z from -3.05 to -2.95, which puts it
    // between the camera and the left half of a unit ball at the origin. It has no deformer of its
    // own.
    if (o.glass)
        s += R"(,
      {"name": "Glass", "position": [-1, 0, -3],
       "components": [{"type": "BoxCollider", "size": [2, 4, 0.1]}]})";
    return s + "]}";
}

// Loads one scene and keeps direct pointers to the ball and its deformer. The scene inside the
// harness owns both, so they must not be used after another scene is loaded or the harness is
// gone.
struct Soft {
    swtest::Harness h;
    MeshDeformer* d = nullptr;
    sw::SceneObject* obj = nullptr;

    explicit Soft(const SoftOptions& o = {}) {
        h.LoadText(SoftScene(o));
        h.Frames(1);  // Start takes the mesh
        obj = h.Find("Soft");
        d = obj->GetComponent<MeshDeformer>();
    }
    // This is a reference to the live mesh, so a test that compares before and after must copy
    // what it wants to keep.
    const sw::Mesh& mesh() const { return obj->GetComponent<sw::MeshFilter>()->mesh; }

    // The largest distance of a vertex from its rest place, in the mesh's own units rather than
    // the world's. An empty mesh gives 0.
    float MaxOffset() const {
        float m = 0;
        for (std::size_t i = 0; i < d->displacedVertices.size(); ++i)
            m = std::max(m, Distance(d->displacedVertices[i], d->originalVertices[i]));
        return m;
    }
    // Compares without tolerance: positions, velocities and the mesh that is drawn must all equal
    // the rest state. An empty mesh would pass, so the first test checks the vertex count
    // beforehand.
    bool ExactlyAtRest() const {
        for (std::size_t i = 0; i < d->displacedVertices.size(); ++i)
            if (!(d->displacedVertices[i] == d->originalVertices[i]) || !(d->vertexVelocities[i] == Vec3{}))
                return false;
        return mesh().vertices == d->originalVertices;
    }
    // Covers the normals as well as positions and velocities, since normalising a zero-length
    // vector is an easy way to get a NaN.
    bool AllFinite() const {
        auto ok = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
        const sw::Mesh& m = mesh();
        return std::all_of(d->displacedVertices.begin(), d->displacedVertices.end(), ok) &&
               std::all_of(d->vertexVelocities.begin(), d->vertexVelocities.end(), ok) &&
               std::all_of(m.vertices.begin(), m.vertices.end(), ok) &&
               std::all_of(m.normals.begin(), m.normals.end(), ok);
    }
    // The rest vertex nearest to the camera along the view axis through (x, y).
    std::size_t FrontVertexNear(float x, float y) const {
        std::size_t best = 0;
        float bestScore = 1e30f;
        for (std::size_t i = 0; i < d->originalVertices.size(); ++i) {
            Vec3 w = obj->TransformPoint(d->originalVertices[i]);
            // Distance across the view counts most, and the small z term favours the vertex nearer
            // the camera when two are about equally close. For a unit ball at the origin and the
            // point (0, 0), the vertex at z = -1 scores -0.01.
            float score = (w.x - x) * (w.x - x) + (w.y - y) * (w.y - y) + 0.01f * w.z;
            // Only the half facing the camera qualifies. If no vertex does, the result stays at
            // index 0.
            if (w.z < obj->position().z && score < bestScore) {
                bestScore = score;
                best = i;
            }
        }
        return best;
    }
};

TEST(SoftSlime, UntouchedOrTouchedElsewhereStaysExactlyAtRest) {
    Soft s;
    ASSERT_NE(s.d, nullptr);
    ASSERT_EQ(s.d->displacedVertices.size(), s.mesh().vertices.size());
    // Keeps the rest checks from passing merely because there are no vertices to look at.
    ASSERT_GT(s.d->displacedVertices.size(), 100u);
    std::vector<Vec3> restNormals = s.mesh().normals;
    s.h.Frames(600);
    // Equality is exact, so even rounding drift over 600 idle frames would fail.
    EXPECT_TRUE(s.ExactlyAtRest());
    // A finger held on empty space pushes nothing.
    s.h.PointerAt({5, 3, 0}, true);
    s.h.Frames(120);
    EXPECT_TRUE(s.ExactlyAtRest());
    // The normals too must be the same values, not just close to them.
    EXPECT_EQ(s.mesh().normals, restNormals);
}

TEST(SoftSlime, OneFrameOfPushDentsThenWobblesBackToRest) {
    Soft s;
    std::size_t front = s.FrontVertexNear(0, 0);
    std::size_t back = 0;  // a vertex on the far side, for comparison
    // The largest z marks the point farthest from the camera.
    for (std::size_t i = 0; i < s.d->originalVertices.size(); ++i)
        if (s.d->originalVertices[i].z > s.d->originalVertices[back].z) back = i;
    std::vector<Vec3> restNormals = s.mesh().normals;

    s.h.PointerAt({0, 0, 0}, true);
    s.h.Frames(1);
    // The release is seen by the next frame, which runs at the end of the loop's first pass.
    s.h.PointerAt({0, 0, 0}, false);

    // Depth of the dent at the touch: positive z is away from the camera, into the ball.
    std::vector<float> dent;
    bool normalsMoved = false;
    float backMax = 0;
    // Each pass samples first and advances last, so dent[0] is the state straight after the pushed
    // frame.
    for (int f = 0; f < 60 * 8; ++f) {
        dent.push_back(s.d->displacedVertices[front].z - s.d->originalVertices[front].z);
        backMax = std::max(backMax, Distance(s.d->displacedVertices[back], s.d->originalVertices[back]));
        // The drawn mesh has to match the deformer's own positions in every frame, not just at the
        // end.
        ASSERT_EQ(s.mesh().vertices, s.d->displacedVertices) << "frame " << f;
        // The loop condition stops at the first normal that moved by more than 0.001. Without it,
        // a later unmoved normal would reset the flag.
        for (std::size_t i = 0; i < restNormals.size() && !normalsMoved; ++i)
            normalsMoved = Distance(s.mesh().normals[i], restNormals[i]) > 1e-3f;
        if (f == 10) {  // mid-dent, the normals are those of the dented surface
            // A copy, so recalculating the normals doesn't touch the mesh under test.
            sw::Mesh fresh = s.mesh();
            fresh.RecalculateNormals();
            for (std::size_t i = 0; i < fresh.normals.size(); ++i)
                ASSERT_LT(Distance(fresh.normals[i], s.mesh().normals[i]), 1e-4f) << "vertex " << i;
        }
        s.h.Frames(1);
    }
    // Positions follow the push in the next spring pass, which may be in the next frame.
    ASSERT_GT(std::max(dent[0], dent[1]), 0) << "the touched point moves in at once";
    EXPECT_TRUE(normalsMoved) << "the shading follows the dent";

    // Successive extremes of the dent alternate in sign and shrink.
    std::vector<float> peaks;
    // A peak is at least as large as the sample before it and strictly larger than the one after,
    // so a flat top counts once: sizes 0.1, 0.3, 0.3, 0.2 give a single peak, at the second 0.3.
    // The floor of 1e-7 drops rounding noise near rest.
    for (std::size_t i = 1; i + 1 < dent.size(); ++i)
        if (std::fabs(dent[i]) >= std::fabs(dent[i - 1]) && std::fabs(dent[i]) > std::fabs(dent[i + 1]) &&
            std::fabs(dent[i]) > 1e-7f)
            peaks.push_back(dent[i]);
    // The checks below read peaks 0 to 2.
    ASSERT_GE(peaks.size(), 3u);
    // A positive value means the first swing goes inward.
    EXPECT_GT(peaks[0], 0.005f);
    for (std::size_t i = 1; i < 3; ++i) {
        // A negative product means that the two neighbours have opposite signs.
        EXPECT_LT(peaks[i] * peaks[i - 1], 0) << "peak " << i << " swings the other way";
        // After a first peak of 0.02, for example, the second must be smaller than 0.01 in size.
        EXPECT_LT(std::fabs(peaks[i]), std::fabs(peaks[i - 1]) * 0.5f) << "peak " << i << " decays";
    }
    EXPECT_LT(backMax, peaks[0] * 0.5f) << "the far side barely moves";
    // A damped spring only creeps towards rest, so a small tolerance takes the place of
    // ExactlyAtRest.
    EXPECT_LT(s.MaxOffset(), 1e-5f);
    for (const Vec3& v : s.d->vertexVelocities) EXPECT_LT(v.length(), 1e-4f);
}

TEST(SoftSlime, OnlyTheNearestHitIsPushed) {
    Soft s({.glass = true});
    // The pane covers the left half of the ball: holding there reaches the pane only.
    s.h.PointerAt({-0.5f, 0, 0}, true);
    s.h.Frames(30);
    // The ball lies behind the pane on the same line, so a push that went through the nearest hit
    // would show here.
    EXPECT_TRUE(s.ExactlyAtRest());
    // Beside the pane the same finger dents the ball.
    s.h.PointerAt({0.5f, 0, 0}, true);
    s.h.Frames(5);
    EXPECT_GT(s.MaxOffset(), 1e-3f);
}

TEST(SoftSlime, EachSoftObjectDeformsItsOwnMesh) {
    Soft s({.twin = true});
    auto* twin = s.h.Find("Twin")->GetComponent<MeshDeformer>();
    // A copy rather than a reference, or the comparisons below would hold the vector against
    // itself.
    const std::vector<Vec3> twinRest = twin->displacedVertices;
    s.h.PointerAt({0.2f, 0.1f, 0}, true);
    s.h.Frames(10);
    EXPECT_GT(s.MaxOffset(), 1e-3f);
    EXPECT_EQ(twin->displacedVertices, twinRest);
    // Both the deformer's state and the drawn mesh are checked, because a mesh shared between two
    // equal descriptions would show up only in the latter.
    EXPECT_EQ(s.h.Find("Twin")->GetComponent<sw::MeshFilter>()->mesh.vertices, twinRest);
}

TEST(SoftSlime, WobbleInWorldSpaceDoesNotDependOnScale) {
    // The same ball in the world: a unit mesh at scale 1, and smaller or larger meshes scaled up or down.
    auto run = [](float scale, float radius) {
        // The ball sits away from the origin, so mixing up local and world positions would show in
        // the result.
        Soft s({.scale = scale, .radius = radius, .position = {0.5f, -0.25f, 0}});
        std::vector<std::vector<Vec3>> frames;
        for (int f = 0; f < 150; ++f) {
            // The finger is down for the first 8 of the 150 frames, and the rest records the free
            // wobble. The point is (0.3, 0.35) from the centre, inside the ball.
            s.h.PointerAt({0.8f, 0.1f, 0}, f < 8);
            s.h.Frames(1);
            std::vector<Vec3> world;
            // Local positions differ between the cases by their scale, so they can be compared
            // only once they are in world space.
            for (const Vec3& v : s.mesh().vertices) world.push_back(s.obj->TransformPoint(v));
            frames.push_back(std::move(world));
        }
        return frames;
    };
    const auto reference = run(1, 1);
    struct Case {
        float scale, radius;
    };
    // Scale times radius is 1 in each case: 2 x 0.5, 0.5 x 2 and 1.6 x 0.625.
    for (Case c : {Case{2, 0.5f}, Case{0.5f, 2}, Case{1.6f, 0.625f}}) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        const auto other = run(c.scale, c.radius);
        float worst = 0, biggest = 0;
        for (std::size_t f = 0; f < reference.size(); ++f)
            for (std::size_t i = 0; i < reference[f].size(); ++i) {
                // Vertices are matched by index, which works because all the meshes are built with
                // the same rings and segments.
                worst = std::max(worst, Distance(reference[f][i], other[f][i]));
                // How far the reference itself moved. Without this check, balls that stay still
                // would agree perfectly and pass.
                biggest = std::max(biggest, Distance(reference[f][i], reference[0][i]));
            }
        EXPECT_GT(biggest, 0.01f) << "the push must show";
        EXPECT_LT(worst, 1e-4f);
    }
}

TEST(SoftSlime, VertexOnThePushPointGetsNoPushAndNoNaN) {
    Soft s;
    const std::size_t target = s.FrontVertexNear(0, 0);
    // Puts the push exactly on a vertex, where the direction from push to vertex has zero length
    // and can't be normalised.
    Vec3 at = s.obj->TransformPoint(s.d->displacedVertices[target]);
    s.d->AddDeformingForce(at, 10);
    // No frame has run since the push, so this reads its direct effect on the velocity.
    EXPECT_EQ(s.d->vertexVelocities[target], Vec3{});
    float pushed = 0;
    for (const Vec3& v : s.d->vertexVelocities) pushed = std::max(pushed, v.length());
    EXPECT_GT(pushed, 0) << "the other vertices are pushed";
    s.h.Frames(30);
    EXPECT_TRUE(s.AllFinite());
}

TEST(SoftSlime, FlatObjectSkipsItsUpdateWithoutNaN) {
    Soft s;
    // A zero scale on one axis has no inverse, so world points can't be brought back into the
    // mesh's space.
    s.obj->setLocalScale({0, 1, 1});
    s.h.Frames(2);
    // Pushes directly from just in front of the ball's surface at z = -1, so the flat case is
    // tested without relying on the pointer hitting anything.
    s.d->AddDeformingForce({0, 0, -1.1f}, 10);
    s.h.PointerAt({0, 0, 0}, true);
    s.h.Frames(30);
    EXPECT_TRUE(s.AllFinite());
    // Neither kind of push may leave a velocity behind that would show once the shape returns.
    EXPECT_TRUE(s.ExactlyAtRest());
    // Back in shape, it is soft again.
    s.obj->setLocalScale({1, 1, 1});
    // The pointer is still held from before, so the dent comes back without another press.
    s.h.Frames(5);
    EXPECT_GT(s.MaxOffset(), 1e-3f);
    EXPECT_TRUE(s.AllFinite());
}

TEST(SoftSlime, LongFrameSlowsVelocitiesButNeverReversesThem) {
    // Frame times around and beyond 1 / damping (0.2 s).
    for (float dt : {0.1f, 0.19f, 0.2f, 0.25f, 0.5f, 2.0f}) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        Soft s;
        for (std::size_t i = 0; i < s.d->vertexVelocities.size(); ++i)
            s.d->vertexVelocities[i] = Vec3{0.3f, -0.2f, 1.0f} * float(i % 7 + 1);
        const std::vector<Vec3> before = s.d->vertexVelocities;
        // Advances by one frame of exactly this length. A plain factor of 1 - dt / 0.2 would be
        // -0.25 at dt 0.25 and turn the velocity round.
        s.h.engine().Step(dt);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const Vec3 v = s.d->vertexVelocities[i];
            // Zero is allowed, so a long frame may stop a vertex completely but not send it
            // backwards.
            ASSERT_GE(Dot(v, before[i]), 0) << "vertex " << i;
            ASSERT_LE(v.length(), before[i].length()) << "vertex " << i;
        }
        EXPECT_TRUE(s.AllFinite());
    }
}

}  // namespace

namespace {

TEST(SoftSlime, EverySlimeOfTheEndScreenDentsUnderTheFingerAndSingsWhileHeld) {
    swtest::Harness h;
    ASSERT_TRUE(h.Load("Scene9"));
    auto* end = h.Find("EndScreen")->GetComponent<slimeEnd>();
    ASSERT_NE(end, nullptr);
    for (int id = 0; id < int(end->allSlimes.size()); ++id) {
        SCOPED_TRACE("slime " + std::to_string(id + 1));
        // Selects the slime by its index from 0, while the trace label counts from 1. The frames
        // that follow let the change take effect before the touch.
        end->changeTextures(id);
        h.Frames(2);
        sw::SceneObject* slime = end->allSlimes[std::size_t(id)];
        auto* d = slime->GetComponent<MeshDeformer>();
        ASSERT_NE(d, nullptr);
        ASSERT_GT(d->displacedVertices.size(), 1000u) << "enough vertices to wobble";
        // The same measure as Soft::MaxOffset, for a deformer in a loaded scene. It captures the
        // pointer, so each call reads the current positions.
        auto offset = [d] {
            float m = 0;
            for (std::size_t i = 0; i < d->displacedVertices.size(); ++i)
                m = std::max(m, Distance(d->displacedVertices[i], d->originalVertices[i]));
            return m;
        };
        const Vec3 at = slime->position() + Vec3{0.6f, 0.2f, 0};
        h.PointerAt(at, true);
        h.Frames(10);
        EXPECT_GT(offset(), 0.05f);
        EXPECT_TRUE(slime->GetComponent<sw::AudioSource>()->isPlaying());
        h.PointerAt(at, false);
        h.Frames(1);
        // The sound must stop within one frame of the release, while the slime is still wobbling.
        EXPECT_FALSE(slime->GetComponent<sw::AudioSource>()->isPlaying());
        // Gives this slime time to settle before its offset is checked and the next one is
        // selected.
        h.Run(8);
        EXPECT_LT(offset(), 1e-4f);
    }
}

}  // namespace

namespace {

TEST(GumdropMesh, SitsFlatInsideItsBoxWithOutwardNormals) {
    const float rx = 2.1f, ry = 1.6f, rz = 1.5f;
    const sw::Mesh m = sw::Mesh::Gumdrop(rx, ry, rz, 24, 48);
    const sw::Mesh blob = sw::Mesh::Blob(rx, ry, rz, 24, 48);
    ASSERT_EQ(m.vertices.size(), blob.vertices.size());
    // The two shapes share their triangle indices and differ only in where the vertices sit.
    ASSERT_EQ(m.triangles, blob.triangles);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    // Pole copies that only close degenerate triangles are never drawn.
    std::vector<bool> drawn(m.vertices.size(), false);
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const auto a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        // The cross product's length is twice the triangle's area, so a triangle with two corners
        // in the same place gives zero. One triangle with real area is enough to mark a vertex as
        // drawn.
        if (Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]).length() > 1e-9f)
            drawn[a] = drawn[b] = drawn[c] = true;
    }
    // The limits start inside out, so the first vertex replaces them all.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    float baseReach = 0;  // how far out the underside stays flat
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        const Vec3 v = m.vertices[i], n = m.normals[i];
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        // Looks at the lowest band, below y = -1.52 for a height radius of 1.6, and measures reach
        // as a fraction of the full radius. A plain ellipsoid reaches only sqrt(1 - 0.95 * 0.95),
        // about 0.31, at that height, so the 0.5 asked for below needs a flattened base.
        if (v.y < -0.95f * ry) baseReach = std::max(baseReach, std::hypot(v.x / rx, v.z / rz));
        // Undrawn vertices still count towards the box and the base, but their normals aren't
        // checked.
        if (!drawn[i]) continue;
        ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) << i;
        ASSERT_NEAR(n.length(), 1, 1e-4f) << i;
        // Outward from the axis at the height of the widest ring.
        ASSERT_GT(Dot(n, v - Vec3{0, -0.4f * ry, 0}), 0) << i;
    }
    EXPECT_NEAR(lo.x, -rx, 1e-4f);
    EXPECT_NEAR(hi.x, rx, 1e-4f);
    EXPECT_NEAR(lo.y, -ry, 1e-4f);
    EXPECT_NEAR(hi.y, ry, 1e-4f);
    EXPECT_NEAR(hi.z, rz, 0.01f);
    EXPECT_GT(baseReach, 0.5f) << "a flat base, not a round bottom";
}

}  // namespace
