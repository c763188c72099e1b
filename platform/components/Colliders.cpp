/*
 * Gives box and mesh colliders their world bounds and ray hits. A collider registers with the
 * engine when it wakes. Both Raycast methods take the ray into the object's space and clip it
 * against an axis-aligned box: for the box collider that is the answer, for the mesh only an early
 * way out before the triangles. The hit is written in world space and only on success, so a miss
 * leaves it as it was.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/MeshCollider.h"
#include "platform/components/MeshFilter.h"

namespace sw {

void Collider::Awake() {
    Engine::Get().RegisterCollider(this);
}
void Collider::OnDestroy() {}

Bounds BoxCollider::worldBounds() const {
    const SceneObject& o = object();
    Vec3 h = size * 0.5f;
    Bounds b{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the side on x, y and z: i = 5 gives +h.x, -h.y, +h.z. Once the
        // box is turned, any corner can be outermost.
        Vec3 corner{center.x + (i & 1 ? h.x : -h.x), center.y + (i & 2 ? h.y : -h.y),
                    center.z + (i & 4 ? h.z : -h.z)};
        Vec3 w = o.TransformPoint(corner);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
    }
    return b;
}

// Slab test against the box in its own space, so turned boxes hit where they are drawn.
bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit) const {
    const SceneObject& o = object();
    Vec3 s = o.lossyScale();
    // A box flattened on an axis is never hit; the divisions by scale below need this.
    if (s.x == 0 || s.y == 0 || s.z == 0) return false;
    Quat inv = o.rotation().inverse();
    Vec3 lo = inv * (ray.origin - o.position());
    Vec3 ld = inv * ray.direction;
    lo = {lo.x / s.x, lo.y / s.y, lo.z / s.z};
    // Not normalised after scaling, so t means the same point on the local and the world ray.
    ld = {ld.x / s.x, ld.y / s.y, ld.z / s.z};
    Vec3 h = size * 0.5f;
    float bmin[3] = {center.x - h.x, center.y - h.y, center.z - h.z};
    float bmax[3] = {center.x + h.x, center.y + h.y, center.z + h.z};
    float orig[3] = {lo.x, lo.y, lo.z}, dir[3] = {ld.x, ld.y, ld.z};
    float t0 = -std::numeric_limits<float>::infinity(), t1 = std::numeric_limits<float>::infinity();
    int axis = 2;
    float sign = -1;
    for (int a = 0; a < 3; ++a) {
        // Parallel to this pair of faces: a miss from outside, no limit from between them.
        if (std::fabs(dir[a]) < 1e-12f) {
            if (orig[a] < bmin[a] || orig[a] > bmax[a]) return false;
            continue;
        }
        float ta = (bmin[a] - orig[a]) / dir[a], tb = (bmax[a] - orig[a]) / dir[a];
        float sgn = -1;
        // Going down the axis, the ray enters by the max face, whose outward normal is positive.
        if (ta > tb) {
            std::swap(ta, tb);
            sgn = 1;
        }
        if (ta > t0) {
            t0 = ta;
            axis = a;
            sign = sgn;
        }
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    // For a box from -1 to 1 and a ray from z = -5 along +z, t0 = 4 and t1 = 6, so t = 4. A start
    // inside has t0 < 0 <= t1 and hits at 0; a box wholly behind gives -1, a miss.
    float t = t0 >= 0 ? t0 : (t1 >= 0 ? 0.0f : -1.0f);
    if (t < 0) return false;
    Vec3 lp = lo + ld * t;
    Vec3 ln{axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
    hit.collider = const_cast<BoxCollider*>(this);
    hit.point = o.TransformPoint(lp);
    hit.normal = (o.rotation() * ln).normalized();
    hit.distance = Distance(ray.origin, hit.point);
    return true;
}

Bounds MeshCollider::worldBounds() const {
    Bounds b{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    auto* mf = object().GetComponent<MeshFilter>();
    // With no vertices the loop would return the inside-out box, so the bounds shrink to the
    // object's position.
    if (!mf || mf->mesh.vertices.empty()) return {object().position(), object().position()};
    for (auto& v : mf->mesh.vertices) {
        Vec3 w = object().TransformPoint(v);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
    }
    return b;
}

// Moller-Trumbore against every triangle, in world space; nearest hit wins.
bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit) const {
    auto* mf = object().GetComponent<MeshFilter>();
    if (!mf) return false;
    const Mesh& m = mf->mesh;
    if (m.vertices.empty()) return false;
    const SceneObject& o = object();
    // Work in the mesh's own space: the ray goes there once instead of every vertex to the
    // world. The direction is mapped without normalising, so t stays the world distance.
    Vec3 origin = o.InverseTransformPoint(ray.origin);
    Vec3 dir = o.InverseTransformPoint(ray.origin + ray.direction) - origin;
    Vec3 lo = m.vertices[0], hi = m.vertices[0];
    for (auto& v : m.vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Starting at 0 rejects a mesh wholly behind the origin: its tmax ends below 0.
    float tmin = 0, tmax = std::numeric_limits<float>::infinity();
    for (int k = 0; k < 3; ++k) {
        float ok = k == 0 ? origin.x : k == 1 ? origin.y : origin.z;
        float dk = k == 0 ? dir.x : k == 1 ? dir.y : dir.z;
        float l = k == 0 ? lo.x : k == 1 ? lo.y : lo.z;
        float h = k == 0 ? hi.x : k == 1 ? hi.y : hi.z;
        if (std::fabs(dk) < 1e-12f) {
            if (ok < l || ok > h) return false;
            continue;
        }
        float t1 = (l - ok) / dk, t2 = (h - ok) / dk;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    bool any = false;
    float best = std::numeric_limits<float>::infinity();
    std::size_t bestTri = 0;
    const std::size_t nv = m.vertices.size();
    for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        std::size_t ia = std::size_t(m.triangles[i]), ib = std::size_t(m.triangles[i + 1]),
                    ic = std::size_t(m.triangles[i + 2]);
        // Skips a triangle with an index out of range, so bestTri can be used unchecked after the
        // loop.
        if (ia >= nv || ib >= nv || ic >= nv) continue;
        Vec3 a = m.vertices[ia];
        Vec3 e1 = m.vertices[ib] - a, e2 = m.vertices[ic] - a;
        Vec3 p = Cross(dir, e2);
        float det = Dot(e1, p);
        // The ray runs along the triangle's plane, or the triangle has no area. The sign of det is
        // ignored, so both faces can be hit.
        if (std::fabs(det) < 1e-12f) continue;
        float inv = 1.0f / det;
        Vec3 tv = origin - a;
        float u = Dot(tv, p) * inv;
        if (u < 0 || u > 1) continue;
        Vec3 q = Cross(tv, e1);
        float v = Dot(dir, q) * inv;
        // u and v weigh the second and third corner; a sum above 1 lies beyond the edge between
        // them.
        if (v < 0 || u + v > 1) continue;
        float t = Dot(e2, q) * inv;
        if (t >= 0 && t < best) {
            best = t;
            bestTri = i;
            any = true;
        }
    }
    if (!any) return false;
    // The normal of the hit triangle, in the world.
    Vec3 a = o.TransformPoint(m.vertices[std::size_t(m.triangles[bestTri])]);
    Vec3 b = o.TransformPoint(m.vertices[std::size_t(m.triangles[bestTri + 1])]);
    Vec3 c = o.TransformPoint(m.vertices[std::size_t(m.triangles[bestTri + 2])]);
    Vec3 n = Cross(b - a, c - a).normalized();
    // Turned against the ray, so the normal does not depend on the winding or the side hit.
    if (Dot(n, ray.direction) > 0) n = -n;
    hit.collider = const_cast<MeshCollider*>(this);
    hit.point = ray.origin + ray.direction * best;
    hit.normal = n;
    // Counted in lengths of ray.direction, so a world distance needs a direction of length 1.
    hit.distance = best;
    return true;
}

}  // namespace sw
