// Small value types of the runtime's maths: 2D and 3D vectors and colours.
#pragma once

#include <cmath>

namespace engine {

// A plain pair of floats passed by value; a default one is (0, 0).
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Exact comparison of the components: values that differ only by rounding are unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    // With up as +Y and right as +X, cross(up, forward) gives right; Quaternion::lookRotation
    // builds its axes on this.
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // A vector no longer than 1e-6 gives zero instead of a division by almost nothing, so callers
    // can test the result for "no direction". (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
    Vector3 normalized() const {
        float l = length();
        return l > 1e-6f ? *this / l : Vector3{};
    }
};

// Positive when the vectors point broadly the same way, 0 when they are perpendicular;
// smoothDampStep uses the sign to detect passing the target.
constexpr float dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters: swapping the arguments flips the sign. Parallel vectors give zero.
constexpr Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// Component-wise product.
constexpr Vector3 scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vector3 a, Vector3 b) {
    return (a - b).length();
}
// `t` is not clamped: from 0 to 10, a `t` of 1.5 gives 15.
constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

// Channels start at 1, unlike the vectors' components, which start at 0.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

} // namespace engine
