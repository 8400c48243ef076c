// Animation clips as data: keyframed curves of local position, rotation (Euler degrees), scale
// and activation, each on the animated object or on a descendant named by its path. Values
// between keys are interpolated linearly (rotations angle by angle, so a key of 360 makes a
// whole turn); activation holds the last key's value. Before the first key a curve gives its
// first key's value, after the last its last one's.
#pragma once

#include "engine/math/Vector.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class Transform;

enum class ClipProperty { Position, Rotation, Scale, Active };

struct Keyframe {
    float time = 0;
    Vector3 value; // activation keys use x: 1 on, 0 off
};

struct ClipCurve {
    std::string path; // "" is the animated object itself; "Hinge/Panel" a descendant
    ClipProperty property = ClipProperty::Position;
    std::vector<Keyframe> keys; // by time, at least one
};

struct AnimationClip {
    static constexpr const char* kKind = "animation";
    std::string name;
    float length = 0; // seconds; the last key's time unless given
    bool loop = false;
    std::vector<ClipCurve> curves;

    /// The curve's value at `time` seconds (no wrapping: see localTime).
    static Vector3 evaluate(const ClipCurve& curve, float time);
    /// Time into the clip after `elapsed` seconds of playing: wrapped for a looping clip,
    /// held at the end otherwise.
    float localTime(double elapsed) const;
    /// Writes every curve's value at `time` onto `root` and its descendants. A path that names
    /// nothing is skipped (the object may have been removed).
    void sample(Transform& root, float time) const;

    /// Reads a clip from the project file's form (docs/scene-files.md); returns an error text,
    /// or "" when `out` holds the clip.
    static std::string fromJson(const nlohmann::json& j, AnimationClip& out);
};

} // namespace engine
