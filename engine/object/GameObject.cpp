/*
 * Keeps each object's active state in step with its parents and runs component hooks as that state
 * changes. setActive records the object's own flag, then activateTree or deactivateTree walks the
 * components first and the children after. Hooks run in the middle of these walks and may add
 * components, move children or switch objects, so the walks test the state again as they go. Two
 * guards bound the recursion: a flag on each object being switched and a limit on the requests
 * nested in the runtime's list.
 */
#include "engine/object/GameObject.h"

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

// Deep enough for any scene's scripting; shallow enough that the stack never runs out, whatever
// chain of switches a scene file sets up.
constexpr std::size_t kMaxNestedSwitches = 64;

const char* onOff(bool active) {
    return active ? "on" : "off";
}

/// Marks an object as being switched for as long as its hooks run.
class SwitchingScope {
public:
    explicit SwitchingScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    // Restores the earlier value instead of clearing it. If a child's hook switches its parent
    // off, the child is walked again inside its own switch and has to stay marked until the outer
    // walk ends.
    ~SwitchingScope() { flag_ = was_; }
    SwitchingScope(const SwitchingScope&) = delete;
    SwitchingScope& operator=(const SwitchingScope&) = delete;

private:
    bool& flag_;
    bool was_;
};

std::string describeSwitches(const std::vector<std::pair<GameObject*, bool>>& requests) {
    std::string out;
    for (auto& [o, on] : requests)
        out += (out.empty() ? "" : " > ") + o->path() + " " + onOff(on);
    return out.empty() ? std::string("the object's own activation") : out;
}

} // namespace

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
    auto& requests = runtime_->switchRequests_;
    if (switching_) {
        // Refused rather than nested: switches that lead back to an object being switched
        // would chase each other without end.
        Log::error("Cannot switch " + path() + " " + onOff(active) +
                   " while it is being switched " + onOff(activeInHierarchy_) +
                   " (in progress: " + describeSwitches(requests) + "); the request is ignored");
        return;
    }
    // With 64 requests in progress the next is refused, before activeSelf_ changes, so a refused
    // object keeps its old state.
    if (requests.size() >= kMaxNestedSwitches) {
        Log::error("Cannot switch " + path() + " " + onOff(active) + ": switches nest more than " +
                   std::to_string(kMaxNestedSwitches) + " deep (from " +
                   requests.front().first->path() + " " + onOff(requests.front().second) + " to " +
                   requests.back().first->path() + " " + onOff(requests.back().second) +
                   "); the request is ignored");
        return;
    }
    // Recorded even when the returns below skip the hooks: activateTree on a parent reads this
    // flag later to decide whether to bring the object up.
    activeSelf_ = active;
    if (!live_ || destroyPending_) return;
    Transform* parent = transform_->parent();
    if (parent && !parent->gameObject().activeInHierarchy_) return;
    requests.emplace_back(this, active);
    if (active)
        activateTree();
    else
        deactivateTree();
    requests.pop_back();
}

Component& GameObject::attach(std::unique_ptr<Component> component,
                              const detail::ComponentType& type) {
    Component& c = *component;
    c.owner_ = this;
    c.type_ = &type;
    components_.push_back(std::move(component));
    runtime_->objectsChanged();
    // On an object that is not yet live or active, awake is left to activateTree.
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
    SwitchingScope scope(switching_);
    activeInHierarchy_ = true;
    runtime_->objectsChanged();
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_) return; // a hook switched the object off again
        Component* c = components_[i].get();
        if (c->destroyPending_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        // A component added by an earlier hook was already enabled in attach, because
        // activeInHierarchy_ is set before the loop; running_ keeps it from being enabled twice.
        if (c->enabled_ && activeInHierarchy_ && !c->running_) runtime_->enableComponent(*c);
    }
    // Copy: a hook may re-parent children.
    std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) {
        if (!activeInHierarchy_) return;
        GameObject& o = child->gameObject();
        // The list is a snapshot, so a child that a hook moved elsewhere or already activated is
        // passed over.
        if (o.transform_->parent() == transform_ && o.activeSelf_ && !o.activeInHierarchy_)
            o.activateTree();
    }
}

// Leaves the children's activeSelf_ alone, so a later activation brings back just those that were
// on. activeInHierarchy_ is cleared before the hooks, which makes startRoutine refuse new routines
// from onDisable.
void GameObject::deactivateTree() {
    SwitchingScope scope(switching_);
    activeInHierarchy_ = false;
    runtime_->objectsChanged();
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
