#include "engine/object/GameObject.h"

#include "engine/runtime/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)) {}

GameObject::~GameObject() = default;

std::string GameObject::path() const {
    std::string p = name_;
    for (Transform* t = transform_ ? transform_->parent() : nullptr; t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!live_ || destroyPending_) return;
    Transform* parent = transform_->parent();
    if (parent && !parent->gameObject().activeInHierarchy_) return;
    if (active)
        activateTree();
    else
        deactivateTree();
}

Component& GameObject::attach(std::unique_ptr<Component> component,
                              const detail::ComponentType& type) {
    Component& c = *component;
    c.owner_ = this;
    c.type_ = &type;
    components_.push_back(std::move(component));
    if (live_ && activeInHierarchy_) {
        c.awoken_ = true;
        c.awake();
        if (c.enabled_ && activeInHierarchy_) runtime_->enableComponent(c);
    }
    return c;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::activateTree() {
    activeInHierarchy_ = true;
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_) return; // a hook switched the object off again
        Component* c = components_[i].get();
        if (c->destroyPending_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        if (c->enabled_ && activeInHierarchy_ && !c->running_) runtime_->enableComponent(*c);
    }
    // Copy: a hook may re-parent children.
    std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) {
        if (!activeInHierarchy_) return;
        GameObject& o = child->gameObject();
        if (o.transform_->parent() == transform_ && o.activeSelf_ && !o.activeInHierarchy_)
            o.activateTree();
    }
}

void GameObject::deactivateTree() {
    activeInHierarchy_ = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->running_) runtime_->disableComponent(*c);
    }
    runtime_->routines().stopAllOf(this);
    std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) {
        GameObject& o = child->gameObject();
        if (o.transform_->parent() == transform_ && o.activeInHierarchy_) o.deactivateTree();
    }
}

} // namespace engine
