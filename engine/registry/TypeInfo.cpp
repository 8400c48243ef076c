/*
 * Converts JSON values to and from the memory of C++ fields, with one reader and one writer per
 * kind of field. Each accessor returns a single static TypeInfo, built on first use. A reader
 * returns an empty text on success and otherwise a message saying what was expected and what was
 * found. References to objects and components are checked for form at once, but their paths are
 * resolved in steps handed to the ReadContext, which write the field later.
 */
#include "engine/registry/TypeInfo.h"

#include <cmath>
#include <limits>

namespace engine {

std::string describeJson(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return std::string("the boolean ") + (j.get<bool>() ? "true" : "false");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "the number " + j.dump();
    case Json::value_t::string: {
        std::string s = j.get<std::string>();
        // Long texts are cut so that an error message stays short: 41 bytes become the first 40
        // and three dots.
        if (s.size() > 40) s = s.substr(0, 40) + "...";
        return "the text \"" + s + "\"";
    }
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    default:
        return "a value of another kind";
    }
}

// Narrows a number to float, and leaves out untouched when it does not fit.
std::string toFloat(double number, float& out) {
    // The negated test also refuses NaN, for which every ordered comparison is false. The check
    // must come before the cast, because converting an out-of-range double to float is undefined.
    // For example, 1e39 is refused.
    if (!(std::abs(number) <= std::numeric_limits<float>::max())) {
        Json j = number;
        return "the number " + j.dump() + " does not fit a 32-bit float (at most about 3.4e38)";
    }
    out = static_cast<float>(number);
    return "";
}

std::string toFloat(const Json& number, float& out) {
    return toFloat(number.get<double>(), out);
}

namespace detail {

namespace {

// The cast is unchecked, so the pointer must lead to an object of exactly this type. The FieldKind
// beside each reader has to agree with the type named here.
template <class T> T& at(void* p) {
    return *static_cast<T*>(p);
}
template <class T> const T& at(const void* p) {
    return *static_cast<const T*>(p);
}

// Reads n floats from a list or from an object keyed by names; out and names must both have at
// least n entries. Values are stored as they are read, so a failure can leave out partly filled,
// and callers pass a scratch array rather than the field itself.
std::string readFloats(const Json& j, float* out, std::size_t n, const char* what,
                       const char* const* names) {
    if (j.is_array()) {
        // A list has no way to say which entries it leaves out, so its length must match exactly.
        if (j.size() != n)
            return std::string("expected ") + what + " of " + std::to_string(n) +
                   " numbers, found a list of " + std::to_string(j.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (!j[i].is_number())
                return std::string("expected ") + what + ", found " + describeJson(j[i]) +
                       " at position " + std::to_string(i);
            if (std::string err = toFloat(j[i], out[i]); !err.empty())
                return err + " at position " + std::to_string(i);
        }
        return "";
    }
    if (j.is_object()) {
        // An object may name only some components, and the others keep what the caller put in out.
        // With 1, 2, 3 in out, {"y": 5} gives 1, 5, 3.
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::size_t i = 0;
            while (i < n && it.key() != names[i])
                ++i;
            // The search stops at n, so "z" is refused for a 2D vector although the name table
            // contains it.
            if (i == n) return std::string("no component '") + it.key() + "' in " + what;
            if (!it.value().is_number())
                return std::string("expected ") + what + ", found " + describeJson(it.value());
            if (std::string err = toFloat(it.value(), out[i]); !err.empty())
                return err + " at '" + it.key() + "'";
        }
        return "";
    }
    return std::string("expected ") + what + ", found " + describeJson(j);
}

// Shared by the 2D vector, 3D vector and rotation readers, which use the first two or three names.
const char* const kXyzw[] = {"x", "y", "z", "w"};
const char* const kRgba[] = {"r", "g", "b", "a"};

TypeInfo make(FieldKind kind, const char* name,
              std::function<std::string(void*, const Json&, ReadContext&)> read,
              std::function<Json(const void*)> write) {
    TypeInfo t = makeType(kind, name);
    t.read = std::move(read);
    t.write = std::move(write);
    return t;
}

} // namespace

TypeInfo& boolType() {
    static TypeInfo t = make(
        FieldKind::Bool, "boolean",
        [](void* d, const Json& j, ReadContext&) -> std::string {
            // The numbers 0 and 1 are not accepted in place of a boolean.
            if (!j.is_boolean()) return "expected true or false, found " + describeJson(j);
            at<bool>(d) = j.get<bool>();
            return "";
        },
        [](const void* s) { return Json(at<bool>(s)); });
    return t;
}

TypeInfo& intType() {
    static TypeInfo t = make(
        FieldKind::Int, "integer",
        [](void* d, const Json& j, ReadContext&) -> std::string {
            // The test is on how the number is written: 1.0 is a floating-point value in JSON and
            // is refused, though it is whole.
            if (!j.is_number_integer()) return "expected an integer, found " + describeJson(j);
            // The unsigned form is checked first, as reading a huge value as signed could make it
            // negative and hide the overflow. -2147483648 passes, 2147483648 does not.
            if (j.is_number_unsigned() ? j.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                       : (j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                          j.get<std::int64_t>() > std::numeric_limits<int>::max()))
                return "the number " + j.dump() + " does not fit a 32-bit integer";
            at<int>(d) = j.get<int>();
            return "";
        },
        [](const void* s) { return Json(at<int>(s)); });
    return t;
}

TypeInfo& int64Type() {
    static TypeInfo t = make(
        FieldKind::Int64, "64-bit integer",
        [](void* d, const Json& j, ReadContext&) -> std::string {
            if (!j.is_number_integer()) return "expected an integer, found " + describeJson(j);
            // Only the unsigned form can exceed the range, since a signed JSON integer is already
            // held in 64 bits. 9223372036854775808 is the first value refused.
            if (j.is_number_unsigned() &&
                j.get<std::uint64_t>() >
                    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return "the number " + j.dump() + " does not fit a 64-bit integer";
            at<std::int64_t>(d) = j.get<std::int64_t>();
            return "";
        },
        [](const void* s) { return Json(at<std::int64_t>(s)); });
    return t;
}

TypeInfo& floatType() {
    static TypeInfo t = make(
        FieldKind::Float, "number",
        [](void* d, const Json& j, ReadContext&) -> std::string {
            if (!j.is_number()) return "expected a number, found " + describeJson(j);
            // Writing straight into the field is fine here, because toFloat stores nothing when it
            // fails.
            return toFloat(j, at<float>(d));
        },
        [](const void* s) { return Json(at<float>(s)); });
    return t;
}

TypeInfo& doubleType() {
    static TypeInfo t = make(
        FieldKind::Double, "number",
        [](void* d, const Json& j, ReadContext&) -> std::string {
            if (!j.is_number()) return "expected a number, found " + describeJson(j);
            // Whole numbers beyond 2^53 may be rounded to the nearest double.
            at<double>(d) = j.get<double>();
            return "";
        },
        [](const void* s) { return Json(at<double>(s)); });
    return t;
}

TypeInfo& stringType() {
    static TypeInfo t = make(
        FieldKind::String, "text",
        [](void* d, const Json& j, ReadContext&) -> std::string {
            if (!j.is_string()) return "expected a text, found " + describeJson(j);
            at<std::string>(d) = j.get<std::string>();
            return "";
        },
        [](const void* s) { return Json(at<std::string>(s)); });
    return t;
}

TypeInfo& vector2Type() {
    static TypeInfo t = make(
        FieldKind::Vector2, "2D vector",
        [](void* d, const Json& j, ReadContext&) -> std::string {
            float v[2];
            Vector2& out = at<Vector2>(d);
            // Starting from the current values lets an object that names one axis keep the other.
            v[0] = out.x;
            v[1] = out.y;
            std::string err = readFloats(j, v, 2, "a 2D vector", kXyzw);
            if (err.empty()) out = {v[0], v[1]};
            return err;
        },
        [](const void* s) {
            auto& v = at<Vector2>(s);
            return Json::array({v.x, v.y});
        });
    return t;
}

TypeInfo& vector3Type() {
    static TypeInfo t = make(
        FieldKind::Vector3, "3D vector",
        [](void* d, const Json& j, ReadContext&) -> std::string {
            Vector3& out = at<Vector3>(d);
            float v[3] = {out.x, out.y, out.z};
            std::string err = readFloats(j, v, 3, "a 3D vector", kXyzw);
            // The field is assigned only after the whole value has been read. A list such as [1,
            // 2, "a"] has already changed v when it fails, and the field must keep its old value.
            if (err.empty()) out = {v[0], v[1], v[2]};
            return err;
        },
        [](const void* s) {
            auto& v = at<Vector3>(s);
            return Json::array({v.x, v.y, v.z});
        });
    return t;
}

// Accepts a hex text, a list of three or four numbers, or an object with any of r, g, b and a.
// Numbers are taken as they are, without clamping to 0..1. The writer gives a list of four.
TypeInfo& colorType() {
    static TypeInfo t = make(
        FieldKind::Color, "colour",
        [](void* d, const Json& j, ReadContext&) -> std::string {
            Color& out = at<Color>(d);
            if (j.is_string()) {
                // "#RRGGBB" or "#RRGGBBAA"
                std::string s = j.get<std::string>();
                // Length and digits are checked in full here, so std::stoi below gets exactly two
                // hex digits each time and cannot throw.
                if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
                    return "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\", found " +
                           describeJson(j);
                // Maps two hex digits to 0..1: "80" is 128, and 128 / 255 is about 0.502. So
                // "#FF8000" becomes 1, 0.502, 0 with alpha 1.
                auto byte = [&](std::size_t i) {
                    return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f;
                };
                out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
                return "";
            }
            float v[4] = {out.r, out.g, out.b, out.a};
            // Three numbers need their own case because the general read below insists on four.
            // Alpha becomes 1 here, whereas an object without "a" keeps the current alpha.
            if (j.is_array() && j.size() == 3) {
                std::string err = readFloats(j, v, 3, "a colour", kRgba);
                if (err.empty()) out = {v[0], v[1], v[2], 1.0f};
                return err;
            }
            std::string err = readFloats(j, v, 4, "a colour", kRgba);
            if (err.empty()) out = {v[0], v[1], v[2], v[3]};
            return err;
        },
        [](const void* s) {
            auto& c = at<Color>(s);
            return Json::array({c.r, c.g, c.b, c.a});
        });
    return t;
}

TypeInfo& rotationType() {
    static TypeInfo t = make(
        FieldKind::Rotation, "rotation",
        [](void* d, const Json& j, ReadContext&) -> std::string {
            // Unlike the vectors, this starts from zero and not from the current value, so {"y":
            // 90} means the angles 0, 90, 0 whatever the field held.
            float v[3] = {0, 0, 0};
            std::string err = readFloats(j, v, 3, "a rotation (Euler angles in degrees)", kXyzw);
            if (err.empty()) at<Quaternion>(d) = Quaternion::euler(v[0], v[1], v[2]);
            return err;
        },
        [](const void* s) {
            // Only the quaternion is stored, so the angles are worked out again and need not be
            // the numbers that were read.
            Vector3 e = at<Quaternion>(s).eulerAngles();
            return Json::array({e.x, e.y, e.z});
        });
    return t;
}

TypeInfo& actionType() {
    static TypeInfo t = make(
        FieldKind::Action, "action",
        [](void* d, const Json& j, ReadContext&) -> std::string {
            // Null is the one value data may give, and it clears the action. The writer always
            // gives null, so written data can be read back.
            if (j.is_null()) {
                at<std::function<void()>>(d) = nullptr;
                return "";
            }
            return "an action is set by the game's code, not by data; found " + describeJson(j);
        },
        [](const void*) { return Json(nullptr); });
    return t;
}

TypeInfo& objectRefType() {
    static TypeInfo t = make(
        FieldKind::ObjectRef, "object reference",
        [](void* d, const Json& j, ReadContext& ctx) -> std::string {
            auto& ref = at<Ref<GameObject>>(d);
            if (j.is_null()) {
                ref = nullptr;
                return "";
            }
            if (!j.is_string()) return "expected an object path, found " + describeJson(j);
            std::string path = j.get<std::string>();
            // The step keeps a reference to the field, so the owner must not move or be destroyed
            // before it runs. Until then, and also if the path is not found, the field keeps its
            // old value.
            ctx.defer([&ctx, &ref, path]() -> std::string {
                GameObject* o = ctx.resolveObject(path);
                if (!o) return "no object at path '" + path + "'";
                ref = o;
                return "";
            });
            return "";
        },
        [](const void* s) {
            GameObject* o = at<Ref<GameObject>>(s).get();
            // A reference to an object that is gone is written as null, which the reader accepts
            // as no object.
            return o ? Json(o->path()) : Json(nullptr);
        });
    return t;
}

// Accepts a member's exact name, case included, or the number of a registered member. Members are
// those passed to Registry::enumeration, so an enumeration that was never registered matches
// nothing. The result is written only on a match.
std::string readEnum(const TypeInfo& t, std::int64_t& out, const Json& j) {
    if (j.is_string()) {
        for (auto& [name, value] : t.members)
            if (name == j.get<std::string>()) {
                out = value;
                return "";
            }
        return "no member '" + j.get<std::string>() + "' in " + t.name;
    }
    if (j.is_number_integer()) {
        std::int64_t v = j.get<std::int64_t>();
        for (auto& [name, value] : t.members)
            if (value == v) {
                out = v;
                return "";
            }
        return "no member with the value " + j.dump() + " in " + t.name;
    }
    return "expected a member of " + t.name + " (name or number), found " + describeJson(j);
}

// Serves references to any component type: RefBase hides the type of the reference, and pick finds
// the wanted component on the resolved object or gives null.
std::string componentRefRead(const TypeInfo& t, RefBase& dst, const Json& j, ReadContext& ctx,
                             Component* (*pick)(GameObject&)) {
    if (j.is_null()) {
        dst.assign(nullptr);
        return "";
    }
    if (!j.is_string()) return "expected an object path, found " + describeJson(j);
    std::string path = j.get<std::string>();
    // The type name is copied for the deferred message, so the step does not depend on t.
    std::string type = t.componentType;
    ctx.defer([&ctx, &dst, path, type, pick]() -> std::string {
        GameObject* o = ctx.resolveObject(path);
        if (!o) return "no object at path '" + path + "'";
        Component* c = pick(*o);
        // A missing object and an object without the component get separate messages, and both
        // leave the reference unchanged.
        if (!c) return "the object at '" + path + "' has no " + type;
        dst.assign(c);
        return "";
    });
    return "";
}

} // namespace detail
} // namespace engine
