// How the registry reads and writes one kind of value: scene files give values as JSON, and
// the same conversions serve scenario files and tools. References are resolved in a second
// pass, once every object of the file exists.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

using Json = nlohmann::json;

enum class FieldKind {
    Bool,
    Int,
    Int64,
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Color,
    Rotation,
    Enum,
    ObjectRef,
    ComponentRef,
    List,
    Record,
    Asset,
    EventList,
    Action
};

/// What reading a value needs from its surroundings: where to find objects and assets, and a
/// place to queue reference assignments until every object exists.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// An object by path in the file being read (or the loaded scenes), null if none.
    virtual GameObject* resolveObject(std::string_view path) = 0;
    virtual std::shared_ptr<void> resolveAsset(std::string_view kind, std::string_view name) = 0;
    /// Runs `assign` once every object exists; it returns an error text, or "" when done.
    virtual void defer(std::function<std::string()> assign) = 0;
};

struct TypeInfo;

struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    /// The field inside its owner: a Component* for component fields, the record for records.
    std::function<void*(void*)> address;
};

struct TypeInfo {
    FieldKind kind = FieldKind::Bool;
    std::string name;
    /// Reads `json` into the value at `dst`; returns an error text, or "" on success.
    std::function<std::string(void* dst, const Json& json, ReadContext& ctx)> read;
    std::function<Json(const void* src)> write;
    const TypeInfo* element = nullptr;                         // lists
    std::vector<FieldInfo> fields;                             // records
    std::vector<std::pair<std::string, std::int64_t>> members; // enumerations
    std::string componentType;                                 // component references
    std::string assetKind;                                     // assets

    const FieldInfo* field(std::string_view fieldName) const {
        for (auto& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
};

/// Describes a JSON value for messages: "a string", "the number 3", ...
std::string describeJson(const Json& json);
/// A JSON number as a 32-bit float; "" on success, else the reason naming the number (a value
/// beyond the float's range would become infinity and spread through every sum it enters).
std::string toFloat(const Json& number, float& out);
/// The same for a number already read as a double.
std::string toFloat(double number, float& out);

namespace detail {
inline TypeInfo makeType(FieldKind kind, std::string name) {
    TypeInfo t;
    t.kind = kind;
    t.name = std::move(name);
    return t;
}
} // namespace detail

/// Plain records (a level entry, a spawn point, ...) are the general case; their fields come
/// from Registry::record. Every other supported field type has its own specialisation below.
template <class T> struct TypeOf {
    static_assert(std::is_class_v<T>, "this field type cannot be registered");
    static TypeInfo& info() {
        static TypeInfo t = [] {
            TypeInfo i = detail::makeType(FieldKind::Record, detail::demangle(typeid(T).name()));
            i.read = [](void* dst, const Json& j, ReadContext& ctx) -> std::string {
                const TypeInfo& self = TypeOf<T>::info();
                if (!j.is_object())
                    return "expected a record (" + self.name + "), found " + describeJson(j);
                for (auto it = j.begin(); it != j.end(); ++it) {
                    const FieldInfo* f = self.field(it.key());
                    if (!f) return "no field '" + it.key() + "' in " + self.name;
                    std::string err = f->type->read(f->address(dst), it.value(), ctx);
                    if (!err.empty()) return it.key() + ": " + err;
                }
                return "";
            };
            i.write = [](const void* src) -> Json {
                const TypeInfo& self = TypeOf<T>::info();
                Json out = Json::object();
                for (auto& f : self.fields)
                    out[f.name] = f.type->write(f.address(const_cast<void*>(src)));
                return out;
            };
            return i;
        }();
        return t;
    }
};

template <class T> const TypeInfo& typeInfoOf() {
    return TypeOf<T>::info();
}
template <class T> TypeInfo& mutableTypeInfoOf() {
    return TypeOf<T>::info();
}

namespace detail {
TypeInfo& boolType();
TypeInfo& intType();
TypeInfo& int64Type();
TypeInfo& floatType();
TypeInfo& doubleType();
TypeInfo& stringType();
TypeInfo& vector2Type();
TypeInfo& vector3Type();
TypeInfo& colorType();
TypeInfo& rotationType();
TypeInfo& objectRefType();
TypeInfo& actionType();
std::string readEnum(const TypeInfo& t, std::int64_t& out, const Json& j);
std::string componentRefRead(const TypeInfo& t, detail::RefBase& dst, const Json& j,
                             ReadContext& ctx, Component* (*pick)(GameObject&));
} // namespace detail

template <> struct TypeOf<bool> {
    static TypeInfo& info() { return detail::boolType(); }
};
template <> struct TypeOf<int> {
    static TypeInfo& info() { return detail::intType(); }
};
template <> struct TypeOf<std::int64_t> {
    static TypeInfo& info() { return detail::int64Type(); }
};
template <> struct TypeOf<float> {
    static TypeInfo& info() { return detail::floatType(); }
};
template <> struct TypeOf<double> {
    static TypeInfo& info() { return detail::doubleType(); }
};
template <> struct TypeOf<std::string> {
    static TypeInfo& info() { return detail::stringType(); }
};
template <> struct TypeOf<Vector2> {
    static TypeInfo& info() { return detail::vector2Type(); }
};
template <> struct TypeOf<Vector3> {
    static TypeInfo& info() { return detail::vector3Type(); }
};
template <> struct TypeOf<Color> {
    static TypeInfo& info() { return detail::colorType(); }
};
/// Rotations are written as Euler angles in degrees, [x, y, z].
template <> struct TypeOf<Quaternion> {
    static TypeInfo& info() { return detail::rotationType(); }
};
template <> struct TypeOf<Ref<GameObject>> {
    static TypeInfo& info() { return detail::objectRefType(); }
};
/// A parameterless action that code hands to a component (the service hub gives the offer panel
/// its reward this way). Listed so code in another library can set it by name; scene and
/// scenario files cannot give one, and it reads back as null.
template <> struct TypeOf<std::function<void()>> {
    static TypeInfo& info() { return detail::actionType(); }
};

/// Enumerations: by member name or number; the members come from Registry::enumeration.
template <class E>
requires std::is_enum_v<E>
struct TypeOf<E> {
    static TypeInfo& info() {
        static TypeInfo t = [] {
            return detail::makeType(FieldKind::Enum, detail::demangle(typeid(E).name()));
        }();
        if (!t.read) {
            t.read = [](void* dst, const Json& j, ReadContext&) -> std::string {
                std::int64_t v = 0;
                std::string err = detail::readEnum(TypeOf<E>::info(), v, j);
                if (err.empty()) *static_cast<E*>(dst) = static_cast<E>(v);
                return err;
            };
            t.write = [](const void* src) -> Json {
                auto v = static_cast<std::int64_t>(*static_cast<const E*>(src));
                for (auto& [name, value] : TypeOf<E>::info().members)
                    if (value == v) return name;
                return v;
            };
        }
        return t;
    }
};

/// References to components: a path to an object; the first component of the type on it.
template <class T>
requires std::is_base_of_v<Component, T>
struct TypeOf<Ref<T>> {
    static TypeInfo& info() {
        static TypeInfo t = [] {
            TypeInfo i = detail::makeType(FieldKind::ComponentRef, "");
            i.componentType = detail::componentTypeOf<T>().name;
            i.name = "reference to " + i.componentType;
            i.read = [](void* dst, const Json& j, ReadContext& ctx) -> std::string {
                return detail::componentRefRead(
                    TypeOf<Ref<T>>::info(), *static_cast<detail::RefBase*>(dst), j, ctx,
                    [](GameObject& o) -> Component* { return o.getComponent<T>(); });
            };
            i.write = [](const void* src) -> Json {
                T* c = static_cast<const Ref<T>*>(src)->get();
                return c ? Json(c->gameObject().path()) : Json(nullptr);
            };
            return i;
        }();
        // The registry may rename the type after this was first built.
        t.componentType = detail::componentTypeOf<T>().name;
        return t;
    }
};

template <class T> struct TypeOf<std::vector<T>> {
    static TypeInfo& info() {
        static TypeInfo t = [] {
            const TypeInfo& e = typeInfoOf<T>();
            TypeInfo i = detail::makeType(FieldKind::List, "list of " + e.name);
            i.element = &e;
            i.read = [](void* dst, const Json& j, ReadContext& ctx) -> std::string {
                if (!j.is_array()) return "expected a list, found " + describeJson(j);
                auto& v = *static_cast<std::vector<T>*>(dst);
                // Sized once, so element addresses stay put for deferred references.
                v.assign(j.size(), T{});
                const TypeInfo& et = typeInfoOf<T>();
                for (std::size_t k = 0; k < j.size(); ++k) {
                    std::string err = et.read(&v[k], j[k], ctx);
                    if (!err.empty()) return "item " + std::to_string(k) + ": " + err;
                }
                return "";
            };
            i.write = [](const void* src) -> Json {
                Json out = Json::array();
                const TypeInfo& et = typeInfoOf<T>();
                for (auto& item : *static_cast<const std::vector<T>*>(src))
                    out.push_back(et.write(&item));
                return out;
            };
            return i;
        }();
        return t;
    }
};

/// Assets by name, looked up in the project's asset lists.
template <class T>
requires requires {
    T::kKind;
}
struct TypeOf<std::shared_ptr<T>> {
    static TypeInfo& info() {
        static TypeInfo t = [] {
            TypeInfo i = detail::makeType(FieldKind::Asset, T::kKind);
            i.assetKind = T::kKind;
            i.read = [](void* dst, const Json& j, ReadContext& ctx) -> std::string {
                auto& p = *static_cast<std::shared_ptr<T>*>(dst);
                if (j.is_null()) {
                    p.reset();
                    return "";
                }
                if (!j.is_string())
                    return std::string("expected the name of a ") + T::kKind + ", found " +
                           describeJson(j);
                auto a = ctx.resolveAsset(T::kKind, j.get<std::string>());
                if (!a)
                    return std::string("no ") + T::kKind + " named '" + j.get<std::string>() +
                           "' in the project's assets";
                p = std::static_pointer_cast<T>(a);
                return "";
            };
            i.write = [](const void* src) -> Json {
                auto& p = *static_cast<const std::shared_ptr<T>*>(src);
                return p ? Json(p->name) : Json(nullptr);
            };
            return i;
        }();
        return t;
    }
};

} // namespace engine
