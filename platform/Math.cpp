/*
 * Builds, combines and applies rotation quaternions, and converts them to and from Euler angles;
 * Euler() chains AngleAxis() turns through the product, and euler() undoes that order.
 */
#include "platform/Math.h"

#include <algorithm>

namespace sw {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = sw::Sin(h);
    return {n.x * s, n.y * s, n.z * s, sw::Cos(h)};
}

// The right operand turns first, so the order of factors matters.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Equals q * v * inverse(q) for a unit quaternion, without two full products.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
}

Quat Quat::Euler(Vec3 d) {
    // Most objects only ever turn in the screen plane.
    if (d.x == 0 && d.y == 0) {
        float h = d.z * kDeg2Rad * 0.5f;
        return {0, 0, sw::Sin(h), sw::Cos(h)};
    }
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

// fmod keeps the sign, so -90 becomes 270. A tiny negative plus 360 can round to 360 itself, hence
// the last test.
static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 Quat::euler() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sx = 2.0f * (w * x - y * z);
    sx = std::clamp(sx, -1.0f, 1.0f);
    float ax, ay, az;
    // Near x = ±90 degrees, y and z turn about the same axis, so y takes the whole turn.
    if (std::fabs(sx) > 0.99999f) {
        ax = Asin(sx);
        ay = Atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z));
        az = 0;
    } else {
        ax = Asin(sx);
        ay = Atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        az = Atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    return {Wrap360(ax * kRad2Deg), Wrap360(ay * kRad2Deg), Wrap360(az * kRad2Deg)};
}

}  // namespace sw
