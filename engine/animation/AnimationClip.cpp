/*
 * Turns clip data from JSON into sorted curves and writes their values onto an object and its
 * descendants. Reading checks each key and sorts each curve by time, which the search in
 * evaluation relies on. Playback first maps elapsed seconds to a time inside the clip, then
 * samples every curve at that time and applies the value to the transform or the active state of
 * the curve's target.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

Vector3 AnimationClip::evaluate(const ClipCurve& curve, float time) {
    const auto& keys = curve.keys;
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    // With both ends handled, the search below finds a key that is neither the first nor past the
    // last, so the key before it exists too.
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; keys are sorted by time when read.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // The pair encloses the time: with keys at 1 s and 3 s, time 2 gives a share of 0.5. Where two
    // keys have the same time, the later one in the list becomes the start, so the value jumps
    // there.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (curve.property == ClipProperty::Active) return a.value;
    float span = b.time - a.time;
    float share = span > 0 ? (time - a.time) / span : 1.0f;
    return lerp(a.value, b.value, share);
}

float AnimationClip::localTime(double elapsed) const {
    // Also keeps a zero length away from fmod, which would give NaN.
    if (length <= 0) return 0;
    if (!loop) return static_cast<float>(std::min(elapsed, static_cast<double>(length)));
    // A looping clip of 2 s is at 1 s after 5 s of playing, and back at 0 after exactly 2 s. fmod
    // keeps the sign of its first argument, so -0.5 is lifted to 1.5.
    double t = std::fmod(elapsed, static_cast<double>(length));
    return static_cast<float>(t < 0 ? t + length : t);
}

// Curves apply in list order, so of two that set the same property of the same target the later
// one wins.
void AnimationClip::sample(Transform& root, float time) const {
    for (const ClipCurve& c : curves) {
        Transform* target = c.path.empty() ? &root : root.find(c.path);
        if (!target) continue;
        Vector3 v = evaluate(c, time);
        switch (c.property) {
        case ClipProperty::Position:
            target->setLocalPosition(v);
            break;
        case ClipProperty::Rotation:
            target->setLocalEulerAngles(v);
            break;
        case ClipProperty::Scale:
            target->setLocalScale(v);
            break;
        case ClipProperty::Active:
            target->gameObject().setActive(v.x >= 0.5f);
            break;
        }
    }
}

namespace {

// Returns an error text, or "" once out is set. Activation is stored as 1 or 0 in x, which
// sampling compares with 0.5.
std::string readVector(const nlohmann::json& j, ClipProperty property, Vector3& out) {
    if (property == ClipProperty::Active) {
        if (!j.is_boolean()) return "an activation key's value is true or false";
        out = {j.get<bool>() ? 1.0f : 0.0f, 0, 0};
        return "";
    }
    if (!j.is_array() || j.size() != 3) return "a key's value is [x, y, z]";
    for (std::size_t i = 0; i < 3; ++i)
        if (!j[i].is_number() || !std::isfinite(j[i].get<double>()))
            return "a key's value is [x, y, z] of numbers";
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return "";
}

} // namespace

// Stops at the first problem, and by then out may already hold the loop flag and earlier curves,
// so use it only when the result is "". Curves are appended, so out should start without any. The
// name is accepted as a key but not stored here.
std::string AnimationClip::fromJson(const nlohmann::json& j, AnimationClip& out) {
    if (!j.is_object()) return "a clip is an object with \"name\" and \"curves\"";
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "length" && it.key() != "loop" &&
            it.key() != "curves")
            return "unknown key '" + it.key() + "' (a clip has name, length, loop and curves)";
    if (!j.contains("curves") || !j["curves"].is_array())
        return "needs \"curves\", a list of {\"path\", \"property\", \"keys\"}";
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return "\"loop\" is true or false";
        out.loop = j["loop"].get<bool>();
    }
    float lastKey = 0;
    const auto& curves = j["curves"];
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const auto& c = curves[i];
        std::string where = "curves[" + std::to_string(i) + "]: ";
        if (!c.is_object()) return where + "expected an object";
        ClipCurve curve;
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "path" && it.key() != "property" && it.key() != "keys")
                return where + "unknown key '" + it.key() +
                       "' (a curve has path, property and keys)";
        if (c.contains("path")) {
            if (!c["path"].is_string()) return where + "\"path\" is a text";
            curve.path = c["path"].get<std::string>();
        }
        std::string property = c.value("property", std::string());
        if (property == "position")
            curve.property = ClipProperty::Position;
        else if (property == "rotation")
            curve.property = ClipProperty::Rotation;
        else if (property == "scale")
            curve.property = ClipProperty::Scale;
        else if (property == "active")
            curve.property = ClipProperty::Active;
        else
            return where + "\"property\" is one of position, rotation, scale and active";
        if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
            return where + "needs \"keys\", a list of [time, value] with at least one key";
        for (const auto& k : c["keys"]) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number())
                return where + "each key is [time, value]";
            Keyframe key;
            double t = k[0].get<double>();
            // Phrased as a negated range so that NaN is refused as well; 0 is allowed, 1e6 is not.
            if (!(t >= 0 && t < 1e6)) return where + "a key's time is a number of seconds from 0";
            key.time = static_cast<float>(t);
            // The value's form depends on the property, which is why that is settled before the
            // keys are read.
            std::string err = readVector(k[1], curve.property, key.value);
            if (!err.empty()) return where + err;
            curve.keys.push_back(key);
        }
        // Stable, so keys with equal times keep their file order, which decides the values on
        // either side of a jump.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        lastKey = std::max(lastKey, curve.keys.back().time);
        out.curves.push_back(std::move(curve));
    }
    // Curves ending at 1.5 s and 2 s give a length of 2. An explicit length replaces this: a
    // shorter one cuts off later keys, a longer one holds the last values until the end.
    out.length = lastKey;
    if (j.contains("length")) {
        const auto& l = j["length"];
        if (!l.is_number() || !(l.get<double>() > 0 && l.get<double>() < 1e6))
            return "\"length\" is a number of seconds above 0";
        out.length = l.get<float>();
    }
    return "";
}

} // namespace engine
