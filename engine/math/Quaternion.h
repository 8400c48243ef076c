// Rotations as unit quaternions, with Euler angles in degrees applied Z, then X, then Y
// (roll, pitch, yaw), which is how the game's scenes write rotations.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion angleAxis(float degrees, Vector3 axis);
    /// Rotation by Euler angles in degrees: Z first, then X, then Y.
    static Quaternion euler(Vector3 degrees);
    static Quaternion euler(float x, float y, float z) { return euler({x, y, z}); }
    /// The rotation whose forward (+Z) points along `forward`, keeping `up` as close as possible.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());

    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;

    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    bool operator==(const Quaternion&) const = default;
};

/// Angle in degrees between two rotations.
float angleBetween(const Quaternion& a, const Quaternion& b);

} // namespace engine
