/*
 * Builds rotations from an axis, Euler angles or a direction, and turns them back into angles.
 * Degrees are used at the interface and radians only inside. euler and eulerAngles depend on the
 * same axis order, so a change to one needs the matching change in the other.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// fmod keeps the sign of its input, hence the correction: -90 becomes 270, and 725 becomes 5.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod can round a tiny negative up to exactly 360.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
} // namespace

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about up gives roughly (0, 0.707, 0, 0.707).
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(Vector3 d) {
    // Applied to a vector: Z first, then X, then Y, so the product is Y * X * Z.
    return angleAxis(d.y, Vector3::up()) * angleAxis(d.x, Vector3::right()) *
           angleAxis(d.z, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine just past 1, where asin returns NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ax = std::asin(sinX);
    float ay, az;
    // Above this sine, a pitch within about 0.8 degrees of vertical, yaw and roll turn about
    // nearly the same axis and cannot be told apart.
    if (std::fabs(sinX) > 0.9999f) {
        // Gimbal lock: fold the roll into the yaw.
        ay = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        az = 0;
    } else {
        ay = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        az = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    return {wrapDegrees(ax * kRadToDeg), wrapDegrees(ay * kRadToDeg), wrapDegrees(az * kRadToDeg)};
}

Quaternion Quaternion::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-9f) return identity();
    return {x / l, y / l, z / l, w / l};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    // normalized() gives length 1 or the zero vector, so 0.5 cleanly separates the two.
    if (f.length() < 0.5f) return identity();
    Vector3 r = cross(up, f).normalized();
    // With `up` parallel to `forward` the cross product vanishes. For a look straight up, this
    // choice makes u (0, 0, -1).
    if (r.length() < 0.5f) r = Vector3::right();
    Vector3 u = cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component that is large enough to divide by; s is four times
    // that component. For no rotation the trace is 3, s is 4 and w is 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float angleBetween(const Quaternion& a, const Quaternion& b) {
    Quaternion an = a.normalized(), bn = b.normalized();
    // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to 180
    // degrees.
    float d = std::fabs(an.x * bn.x + an.y * bn.y + an.z * bn.z + an.w * bn.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

} // namespace engine
