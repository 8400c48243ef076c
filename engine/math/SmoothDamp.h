// Critically damped spring smoothing, one frame at a time: a value moves towards its target and
// arrives in about `smoothTime` seconds, carrying its velocity from frame to frame. There is no
// speed limit, and a step never overshoots the target.
#pragma once

#include "engine/math/Vector.h"

#include <algorithm>

namespace engine {

namespace detail {

inline float alongSameWay(float a, float b) {
    return a * b;
}
inline float alongSameWay(Vector3 a, Vector3 b) {
    return dot(a, b);
}

/// One spring step for a number or a vector as a whole (it moves along the line to the target).
template <class T> T smoothDampStep(T current, T target, T& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    // A smoothing time of 0 would divide by zero; the shortest one arrives within a frame.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A close fit of exp(-x), the spring's decay over the step.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    T change = current - target;
    T temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    T result = target + (change + temp) * decay;
    // Past the target: stop on it.
    if (alongSameWay(target - current, result - target) > 0) {
        result = target;
        velocity = T{};
    }
    return result;
}

} // namespace detail

/// One step of `dt` seconds from `current` towards `target`; `velocity` is the caller's state.
/// A step of 0 (time scale 0) leaves the value and the velocity as they are.
inline float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    return detail::smoothDampStep(current, target, velocity, smoothTime, dt);
}
inline Vector3 smoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                          float dt) {
    return detail::smoothDampStep(current, target, velocity, smoothTime, dt);
}

} // namespace engine
