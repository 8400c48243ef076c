// Game objects: a name, tag, layer, transform, an own active flag and components.
// Created, found, cloned and destroyed through the Runtime.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class Runtime;
class RoutineScheduler;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    Runtime& runtime() const { return *runtime_; }
    /// "Root/Child/Name": the object's path in its scene, for messages and references.
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs awake/onEnable or onDisable below this object as its hierarchy state changes.
    void setActive(bool active);
    /// Destroy has been asked for; the object goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    template <class T> T& addComponent() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        attach(std::move(c), detail::componentTypeOf<T>());
        return ref;
    }
    /// Adds a component made elsewhere (the registry's factories, template copies).
    Component& attach(std::unique_ptr<Component> component, const detail::ComponentType& type);

    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// This object first, then its children depth first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    /// A component by its registered type name.
    Component* getComponent(std::string_view typeName) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    friend class RoutineScheduler;
    friend class SceneManager;
    friend struct detail::ObjectLookup;
    friend class Scene;

    static constexpr std::size_t kNotRoot = static_cast<std::size_t>(-1);

    GameObject(Runtime& runtime, std::string name);

    void activateTree();
    void deactivateTree();

    Runtime* runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    std::vector<std::uint32_t> routines_;
    std::size_t storageIndex_ = 0;
    std::size_t rootIndex_ = kNotRoot; // place in its scene's root list, while a root
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // Hooks wait until the object is live: scene loads and template copies build the whole tree
    // first, then bring it to life.
    bool live_ = false;
    bool destroyPending_ = false;
    // Set while this object's hooks run for a change of its state (or its parent's): a hook that
    // switches it again meanwhile is refused, since scene data can make switches chase each
    // other round a loop without end.
    bool switching_ = false;
};

} // namespace engine

#include "engine/object/Transform.h"

namespace engine {

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (auto* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](auto& self, const GameObject& o) -> void {
        if (!includeInactive && !o.activeInHierarchy_ && o.live_) return;
        for (auto& c : o.components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : o.transform_->children())
            self(self, child->gameObject());
    };
    visit(visit, *this);
    return out;
}

template <class T> T* GameObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

} // namespace engine
