// 4x4 matrices for drawing, column-major as GL takes them. The engine's space is left-handed
// with y up and +z forward; the projections here keep that (no mirroring), so what a camera
// sees lands on the screen the way Camera::worldToScreenPoint says.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <array>
#include <cmath>

namespace frontend {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += at(row, k) * o.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    engine::Vector3 transformPoint(engine::Vector3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        if (std::fabs(w) > 1e-12f && w != 1.0f) return {x / w, y / w, z / w};
        return {x, y, z};
    }

    /// Translation, then rotation, then scale: the usual object-to-world matrix.
    static Mat4 trs(engine::Vector3 t, engine::Quaternion q, engine::Vector3 s) {
        Mat4 r;
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
        r.at(1, 0) = (2 * (xy + wz)) * s.x;
        r.at(2, 0) = (2 * (xz - wy)) * s.x;
        r.at(0, 1) = (2 * (xy - wz)) * s.y;
        r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
        r.at(2, 1) = (2 * (yz + wx)) * s.y;
        r.at(0, 2) = (2 * (xz + wy)) * s.z;
        r.at(1, 2) = (2 * (yz - wx)) * s.z;
        r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    /// World to the space of an unscaled object at `t` turned by `q` (a camera's view).
    static Mat4 view(engine::Vector3 t, engine::Quaternion q) {
        engine::Quaternion inv = q.inverse();
        engine::Vector3 p = inv * (t * -1.0f);
        return trs(p, inv, engine::Vector3::one());
    }
    /// Perspective with +z forward: z = near maps to -1, z = far to +1, w = z.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        Mat4 r;
        float f = 1.0f / std::tan(fovYDegrees * 3.14159265f / 360.0f);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        r.at(2, 3) = -2 * farZ * nearZ / (farZ - nearZ);
        r.at(3, 2) = 1;
        r.at(3, 3) = 0;
        return r;
    }
    /// Orthographic box [l, r] x [b, t] x [n, f] with +z forward.
    static Mat4 ortho(float l, float r, float b, float t, float n, float f) {
        Mat4 o;
        o.at(0, 0) = 2 / (r - l);
        o.at(1, 1) = 2 / (t - b);
        o.at(2, 2) = 2 / (f - n);
        o.at(0, 3) = -(r + l) / (r - l);
        o.at(1, 3) = -(t + b) / (t - b);
        o.at(2, 3) = -(f + n) / (f - n);
        return o;
    }
};

} // namespace frontend
