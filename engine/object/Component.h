// Components: the behaviour attached to game objects, with the runtime's hooks
// (awake, onEnable, start, update, ...) and timed routines.
#pragma once

#include "engine/object/Object.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace engine {

class GameObject;
class Transform;
class Runtime;
class Component;
namespace detail {
class HookList;
struct ObjectLookup;
} // namespace detail

/// Which per-frame hooks a component type overrides; only those get a place in the frame's passes.
enum HookBits : std::uint8_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
};

namespace detail {
struct ComponentType {
    std::string name;
    std::uint8_t hooks = 0;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
};
template <class T> const ComponentType& componentTypeOf();
} // namespace detail

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// The registered type name (the class name scene files use).
    const std::string& typeName() const { return type_->name; }
    /// "Path/To/Object (TypeName)", for messages.
    std::string describe() const;
    /// Destroyed (itself or with its object, its scene unloading among them) and on its way out
    /// at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    /// Starts a timed routine owned by this component's object: it runs at once up to its first
    /// wait and stops when the object becomes inactive or is destroyed. On an inactive object it
    /// logs an error and starts nothing.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    /// Stops the routines this component started.
    void stopAllRoutines();

    // Hooks; all optional.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onTriggerExit(GameObject& /*other*/) {}
    virtual void onCollisionEnter(GameObject& /*other*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}

protected:
    Component() = default;
    /// Copies the component's own data only (used when a template is instantiated).
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class detail::HookList;
    friend struct detail::ObjectLookup;

    GameObject* owner_ = nullptr;
    const detail::ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false; // onEnable ran and onDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    int passIndex_[3] = {-1, -1, -1};
};

namespace detail {

template <class T> constexpr std::uint8_t hookMaskOf() {
    std::uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), decltype(&Component::update)>)
        m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), decltype(&Component::lateUpdate)>)
        m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), decltype(&Component::fixedUpdate)>)
        m |= kHookFixedUpdate;
    return m;
}

std::string demangle(const char* name);

template <class T> ComponentType makeComponentType() {
    ComponentType t;
    t.name = demangle(typeid(T).name());
    // Scene files write bare class names.
    if (auto p = t.name.rfind("::"); p != std::string::npos) t.name = t.name.substr(p + 2);
    t.hooks = hookMaskOf<T>();
    if constexpr (std::is_copy_constructible_v<T>) {
        t.clone = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    return t;
}

/// One descriptor per component type; the registry may rename it once at start-up.
template <class T> ComponentType& mutableComponentTypeOf() {
    static ComponentType type = makeComponentType<T>();
    return type;
}
template <class T> const ComponentType& componentTypeOf() {
    return mutableComponentTypeOf<T>();
}

} // namespace detail

} // namespace engine
