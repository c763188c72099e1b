#pragma once
// Small value types shared by the engine and the game: vectors, colours, rotations.
#include <cmath>

namespace sw {

// libm's float functions may round the last bit differently on x86-64 and on ARM (FMA or not),
// and a picture would differ with it: these go through the double forms, which agree.
inline float Sin(float x) {
    return float(std::sin(double(x)));
}
inline float Cos(float x) {
    return float(std::cos(double(x)));
}
inline float Pow(float x, float y) {
    return float(std::pow(double(x), double(y)));
}
inline float Exp2(float x) {
    return float(std::exp2(double(x)));
}
inline float Log2(float x) {
    return float(std::log2(double(x)));
}
inline float Asin(float x) {
    return float(std::asin(double(x)));
}
inline float Atan2(float y, float x) {
    return float(std::atan2(double(y), double(x)));
}

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 57.29578f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact float comparison with no tolerance, so results computed in different ways may compare
    // unequal.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrLength() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
};

inline float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Shown() { return {1, 1, 1, 1}; }
    // White like Shown(), so a Lerp between the two changes only the alpha.
    static constexpr Color Hidden() { return {1, 1, 1, 0}; }
};
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Unit quaternion. Euler angles follow the engine convention: degrees, applied
// about z, then x, then y (so q = qy * qx * qz).
struct Quat {
    // The default is the identity, which turns nothing.
    float x = 0, y = 0, z = 0, w = 1;
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(Vec3 degrees);
    Vec3 euler() const;  // each angle in [0, 360)
    // In a * b the right-hand rotation b is applied first.
    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;  // rotate v
    // The conjugate equals the inverse only at unit length; nothing here renormalizes.
    Quat inverse() const { return {-x, -y, -z, w}; }
    // Compares components, so q and its negation differ although they turn vectors alike.
    bool operator==(const Quat&) const = default;
};

}  // namespace sw
