// The registry: every component type's name (as scene files write it), factory, fields and
// methods, and the enumerations and records its fields use. Each type declares itself next to
// its class with one short line per field or method:
//
//     void GamePlay::reflect(engine::ComponentBuilder<GamePlay>& t) {
//         CRINDLE_FIELD(t, levels);
//         CRINDLE_METHOD(t, PauseBtnPressed);
//     }
//
// and each subsystem's registerTypes(engine::Registry&) lists its types with r.add<T>().
#pragma once

#include "engine/object/Component.h"
#include "engine/registry/TypeInfo.h"
#include "engine/registry/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct MethodInfo {
    std::string name;
    /// The kinds of the method's parameters, in order.
    std::vector<ArgKind> params;
    /// The one parameter an event list or a dispatch can give: params[0] when there is exactly
    /// one, else None. Event lists call methods of no parameter or one only.
    ArgKind param = ArgKind::None;
    /// Calls the method with one argument per parameter, of the kinds in `params` (the caller
    /// checks them; a count that does not match calls nothing and answers null). A result
    /// (bool, number or text) comes back as JSON, else null.
    std::function<Json(Component&, std::span<const Argument>)> invoke;

    /// For methods of no parameter or one: calls with `argument` (none: an empty Argument).
    Json call(Component& c, const Argument& argument) const;
};

/// A value a component shows but does not store (an audio source's playing state): scenario
/// files read it like a field; scene files cannot set it.
struct ReadableInfo {
    std::string name;
    std::function<Json(const Component&)> read;
};

struct ComponentInfo {
    std::string name;
    const detail::ComponentType* engineType = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    /// Whether a component is of this type (or derived from it).
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<ReadableInfo> readables;

    const FieldInfo* field(std::string_view fieldName) const;
    const MethodInfo* method(std::string_view methodName) const;
    const ReadableInfo* readable(std::string_view readableName) const;
};

namespace detail {

template <class A> constexpr ArgKind argKindFor() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<D, GameObject*> || std::is_same_v<D, Ref<GameObject>> ||
                       std::is_same_v<D, GameObject>)
        return ArgKind::Object;
    else
        static_assert(sizeof(A) == 0, "method arguments are bool, integer, float, text or object");
}

template <class A> decltype(auto) argFrom(const Argument& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return std::get<bool>(a);
    else if constexpr (std::is_enum_v<D>)
        return static_cast<D>(std::get<int>(a));
    else if constexpr (std::is_integral_v<D>)
        return static_cast<D>(std::get<int>(a));
    else if constexpr (std::is_floating_point_v<D>)
        return static_cast<D>(std::get<float>(a));
    else if constexpr (std::is_same_v<D, std::string>)
        return std::get<std::string>(a);
    else if constexpr (std::is_same_v<D, std::string_view>)
        return std::string_view(std::get<std::string>(a));
    else if constexpr (std::is_same_v<D, GameObject*>)
        return std::get<Ref<GameObject>>(a).get();
    else if constexpr (std::is_same_v<D, GameObject>)
        return *std::get<Ref<GameObject>>(a).get();
    else
        return std::get<Ref<GameObject>>(a);
}

template <class R> Json resultToJson(R&& r) {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<D, bool> || std::is_arithmetic_v<D> ||
                  std::is_same_v<D, std::string>)
        return Json(r);
    else if constexpr (std::is_enum_v<D>)
        return Json(static_cast<std::int64_t>(r));
    else
        return Json();
}

} // namespace detail

namespace detail {

template <class Fn> struct MemberFn;
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...) const> {
    using Result = R;
    using Args = std::tuple<A...>;
};

template <class T, class Fn, class Args, std::size_t... I>
Json invokeMember(T& self, Fn fn, std::span<const Argument> args, std::index_sequence<I...>) {
    using R = typename MemberFn<Fn>::Result;
    (void)args; // unused by methods without parameters
    if constexpr (std::is_void_v<R>) {
        (self.*fn)(argFrom<std::tuple_element_t<I, Args>>(args[I])...);
        return Json();
    } else {
        return resultToJson((self.*fn)(argFrom<std::tuple_element_t<I, Args>>(args[I])...));
    }
}

template <class Args, std::size_t... I> std::vector<ArgKind> argKinds(std::index_sequence<I...>) {
    return {argKindFor<std::tuple_element_t<I, Args>>()...};
}

template <class T, class Fn> MethodInfo makeMethod(std::string name, Fn fn) {
    using Args = typename MemberFn<Fn>::Args;
    constexpr std::size_t arity = std::tuple_size_v<Args>;
    MethodInfo m;
    m.name = std::move(name);
    m.params = argKinds<Args>(std::make_index_sequence<arity>{});
    if (arity == 1) m.param = m.params[0];
    m.invoke = [fn](Component& c, std::span<const Argument> args) -> Json {
        if (args.size() != arity) return Json();
        return invokeMember<T, Fn, Args>(static_cast<T&>(c), fn, args,
                                         std::make_index_sequence<arity>{});
    };
    return m;
}

template <class T, class Fn> ReadableInfo makeReadable(std::string name, Fn fn) {
    static_assert(std::tuple_size_v<typename MemberFn<Fn>::Args> == 0,
                  "a readable value is a getter without arguments");
    ReadableInfo r;
    r.name = std::move(name);
    r.read = [fn](const Component& c) -> Json {
        return resultToJson((static_cast<const T&>(c).*fn)());
    };
    return r;
}

template <class F> FieldInfo makeField(std::string name, std::function<void*(void*)> address) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &typeInfoOf<F>();
    f.address = std::move(address);
    return f;
}

} // namespace detail

template <class T> class ComponentBuilder {
public:
    using Class = T;
    explicit ComponentBuilder(ComponentInfo& info) : info_(info) {}

    template <class F> ComponentBuilder& field(std::string name, F T::*member) {
        // Components are handed over as Component*, whatever T's bases are.
        info_.fields.push_back(
            detail::makeField<F>(std::move(name), [member](void* owner) -> void* {
                return &(static_cast<T*>(static_cast<Component*>(owner))->*member);
            }));
        return *this;
    }

    template <class Fn> ComponentBuilder& method(std::string name, Fn fn) {
        info_.methods.push_back(detail::makeMethod<T>(std::move(name), fn));
        return *this;
    }

    /// A value read through a const getter; see ReadableInfo.
    template <class Fn> ComponentBuilder& readable(std::string name, Fn getter) {
        info_.readables.push_back(detail::makeReadable<T>(std::move(name), getter));
        return *this;
    }

private:
    ComponentInfo& info_;
};

/// Fields of a plain record type.
template <class T> class RecordBuilder {
public:
    using Class = T;
    explicit RecordBuilder(TypeInfo& info) : info_(info) {}
    template <class F> RecordBuilder& field(std::string name, F T::*member) {
        info_.fields.push_back(
            detail::makeField<F>(std::move(name), [member](void* owner) -> void* {
                return &(static_cast<T*>(owner)->*member);
            }));
        return *this;
    }

private:
    TypeInfo& info_;
};

class Registry {
public:
    /// The registry every scene file and scenario uses.
    static Registry& global();

    /// Registers component type T under `name` (its class name). T provides
    /// `static void reflect(ComponentBuilder<T>&)`; call add<T>() from registerTypes.
    template <class T> ComponentInfo& add(std::string name) {
        // Registering again (each test sets the registry up) keeps the first registration.
        if (auto it = components_.find(name); it != components_.end()) return *it->second;
        auto info = std::make_unique<ComponentInfo>();
        ComponentInfo& i = *info;
        i.name = name;
        detail::ComponentType& engineType = detail::mutableComponentTypeOf<T>();
        engineType.name = name;
        i.engineType = &engineType;
        i.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        i.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        components_[name] = std::move(info);
        ComponentBuilder<T> builder(i);
        if constexpr (requires { T::reflect(builder); }) T::reflect(builder);
        return i;
    }

    template <class T> RecordBuilder<T> record(std::string name) {
        TypeInfo& t = mutableTypeInfoOf<T>();
        t.name = std::move(name);
        t.fields.clear();
        return RecordBuilder<T>(t);
    }

    template <class E>
    void enumeration(std::string name, std::vector<std::pair<std::string, E>> members) {
        TypeInfo& t = mutableTypeInfoOf<E>();
        t.name = std::move(name);
        t.members.clear();
        for (auto& [n, v] : members)
            t.members.emplace_back(n, static_cast<std::int64_t>(v));
    }

    const ComponentInfo* find(std::string_view name) const;
    /// The registered type of a live component (its most derived registered class).
    const ComponentInfo* infoOf(const Component& c) const;
    std::vector<std::string> componentNames() const;

private:
    std::map<std::string, std::unique_ptr<ComponentInfo>, std::less<>> components_;
};

/// One declaration per field or method, spelling the member's name once.
#define CRINDLE_FIELD(builder, member)                                                             \
    (builder).field(#member, &std::remove_reference_t<decltype(builder)>::Class::member)
#define CRINDLE_METHOD(builder, member)                                                            \
    (builder).method(#member, &std::remove_reference_t<decltype(builder)>::Class::member)
/// Registers a component under its class name.
#define CRINDLE_COMPONENT(registry, type) (registry).add<type>(#type)

} // namespace engine
