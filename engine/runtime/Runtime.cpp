/*
 * Owns the game's objects and drives them one frame at a time. Objects are made unborn, woken
 * through finishUnborn, and join the per-frame lists as their components are enabled. A destroy
 * request only marks and queues its target; the end of the frame tears it down, leaving a null
 * hole in objects_ that is closed afterwards. Game hooks may create or destroy objects in the
 * middle of a step, so many loops work on swapped-out queues or on snapshots of Ref handles.
 */
#include "engine/runtime/Runtime.h"

#include "engine/log/Invariant.h"
#include "engine/log/Log.h"
#include "engine/runtime/RunStatic.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <unordered_map>

namespace engine {

namespace {
// Atomic because the main-thread check reads it from any thread.
std::atomic<Runtime*> g_current{nullptr};
} // namespace

Runtime::Runtime() : Runtime(Options{}) {}

Runtime::Runtime(Options options) : options_(std::move(options)) {
    // The former runtime is put back by the destructor, so runtimes may nest but must close in
    // reverse order. This one becomes current before the resets and the SceneManager, so code run
    // by them can already reach it.
    previous_ = g_current.load();
    g_current = this;
    // A new run starts from the initial values of every run-wide static.
    resetRunStatics();
    time_.fixedDeltaTime = options_.fixedDeltaTime;
    // Without a store from the caller, preferences live in memory only.
    prefs_ = options_.prefs ? std::move(options_.prefs) : PreferenceStore::inMemory();
    scenes_ = std::make_unique<SceneManager>(*this);
}

Runtime::~Runtime() {
    // Set before any hook runs, so that PerRuntime makes no new instance from here on.
    closing_ = true;
    // Helpers go while the objects they refer to still exist. The list is walked in place, so a
    // hook must not add another one.
    for (auto& hook : shutdownHooks_)
        hook();
    // The onDisable and onDestroy calls of this step still find this runtime current, because
    // g_current is restored last.
    scenes_->unloadAll();
    routines_.stopAll();
    objectsChanged();
    objects_.clear();
    g_current = previous_;
}

Runtime& Runtime::current() {
    // A runtime must exist here; callers that may run without one use currentOrNull.
    Runtime* rt = g_current.load();
    assert(rt && "no engine::Runtime exists");
    return *rt;
}

Runtime* Runtime::currentOrNull() {
    return g_current;
}

void Runtime::setPrefs(std::unique_ptr<PreferenceStore> store) {
    // A null store is ignored and the present one stays.
    if (store) prefs_ = std::move(store);
}

// ---------------------------------------------------------------------------------------------
// The frame, step by step.

void Runtime::frame(double realDelta) {
    // Written as a negated test so that NaN, like a negative step, becomes 0.
    if (!(realDelta >= 0)) realDelta = 0;
    // Clocks: a stall is capped so the game does not jump; real time is not capped.
    ++time_.frameCount;
    time_.realtime += realDelta;
    time_.unscaledDeltaTime = std::min(realDelta, time_.maximumDeltaTime);
    time_.unscaledTime += time_.unscaledDeltaTime;
    // With a cap of 0.1, a 2 s stall at timeScale 0.5 adds 2 to realtime, 0.1 to unscaledTime and
    // 0.05 to time.
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    clock_.advance(realDelta);
    routines_.beginFrame(time_.frameCount, time_.time, time_.realtime);
    runHooks(FramePhase::Begin);

    // 1. Pending scene loads: old objects go (onDisable, onDestroy), new ones wake.
    scenes_->processPending();
    // 2. Application notices.
    deliverNotices();
    // 3. start for components enabled since the last start step.
    runStarts();
    // 4. Fixed steps while enough game time has accumulated: fixedUpdate, then the physics
    //    step (FramePhase::Physics: simulation, then trigger and collision hooks).
    runFixedSteps();
    // 5. Input (the platform's input layer reads its devices here).
    runHooks(FramePhase::Input);
    // 6. update. Members that join during the pass wait for the next one.
    updates_.run([](Component* c) { c->update(); });
    // 7. Timed routines that are due, then the per-frame steppers (the platform's tweens), so
    //    lateUpdate sees this frame's animated values.
    routines_.tick();
    runHooks(FramePhase::Animate);
    // 8. lateUpdate.
    lateUpdates_.run([](Component* c) { c->lateUpdate(); });
    // 9. Drawing (front-end only).
    runHooks(FramePhase::Draw);
    // 10. Destructions, then delayed destructions that fell due.
    endOfFrame();
    // Whatever was torn down this frame is already gone for these hooks.
    runHooks(FramePhase::End);
}

void Runtime::runStarts() {
    std::vector<Ref<Component>> queue;
    // A component enabled by another's start lands in the emptied queue and waits for the next
    // start step.
    queue.swap(startQueue_);
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (!c) continue;
        // Cleared before the tests below, so a component skipped now can be queued again by a
        // later enable.
        c->startQueued_ = false;
        // Disabled again before its start: it is queued anew when next enabled.
        if (c->started_ || !c->running_ || c->destroyPending_) continue;
        // Set before the call, so switching off and on inside start does not queue a second start.
        c->started_ = true;
        c->start();
    }
}

void Runtime::runFixedSteps() {
    // Time left over carries to the next frame: 0.05 s with a 0.02 s step gives two steps and
    // keeps 0.01. With a limit of 5 steps, 0.2 s uses 0.1, and the other 0.1 is cut to 0.02.
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // The epsilon lets a step run when rounding leaves the accumulator a hair short of a full one.
    while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime &&
           steps < options_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        fixedUpdates_.run([](Component* c) { c->fixedUpdate(); });
        // The physics world (engine/physics) steps here, so it sees this step's forces and
        // moves, and its contact hooks run before the next fixedUpdate.
        runHooks(FramePhase::Physics);
        time_.inFixedStep = false;
        ++steps;
    }
    // Bounded: a long frame drops what it could not catch up rather than spiralling.
    if (steps == options_.maxFixedStepsPerFrame)
        fixedAccumulator_ = std::min(fixedAccumulator_, time_.fixedDeltaTime);
}

void Runtime::deliverNotices() {
    if (notices_.empty()) return;
    std::vector<Notice> notices;
    // A notice sent by a handler goes into the emptied list and waits for the next delivery.
    notices.swap(notices_);
    for (const Notice& n : notices) {
        if (n.kind == Notice::LowMemory) {
            // Copied because a listener may add or remove listeners; one removed during the pass
            // is still called this time.
            auto copy = lowMemoryListeners_;
            for (auto& [token, l] : copy)
                l();
            continue;
        }
        // Snapshot the receivers: a handler may create or destroy objects.
        std::vector<Ref<Component>> receivers;
        // Gathered anew for each notice, so an object woken by one notice hears the next.
        for (auto& o : objects_) {
            if (!o || !o->live_ || !o->activeInHierarchy_) continue;
            for (auto& c : o->components_)
                if (c->running_) receivers.emplace_back(c.get());
        }
        // An earlier handler may have destroyed or switched off a receiver, hence the handle and
        // the second running_ test.
        for (auto& r : receivers) {
            Component* c = r.get();
            if (!c || !c->running_) continue;
            if (n.kind == Notice::Focus)
                c->onApplicationFocus(n.value);
            else
                c->onApplicationPause(n.value);
        }
    }
}

void Runtime::endOfFrame() {
    // Destroy requests made while tearing down (onDestroy destroying others) are honoured in
    // the same step; the bound only guards against a hook that keeps asking forever.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        std::vector<detail::RefBase> queue;
        // Teardown may append to destroyQueue_, so each round walks its own list. Requests left
        // after the last round stay queued for the next frame.
        queue.swap(destroyQueue_);
        for (auto& ref : queue) {
            // Null when the target already went, for instance together with its parent.
            Object* target = ref.object();
            if (!target) continue;
            if (auto* o = dynamic_cast<GameObject*>(target))
                teardown(*o);
            else if (auto* c = dynamic_cast<Component*>(target))
                teardownComponent(*c);
        }
    }
    if (!delayedDestroys_.empty()) {
        std::vector<DelayedDestroy> due;
        // Entries still waiting move to the front and due ones to the back, both in their old
        // order: at time 3, dues of 2.5, 4 and 2 become 4, 2.5, 2.
        auto split = std::stable_partition(
            delayedDestroys_.begin(), delayedDestroys_.end(),
            [this](const DelayedDestroy& d) { return d.due > time_.time + kTimeEpsilon; });
        due.assign(split, delayedDestroys_.end());
        // Removed before any teardown, because an onDestroy may schedule further delayed
        // destructions in this same list.
        delayedDestroys_.erase(split, delayedDestroys_.end());
        for (auto& d : due) {
            // A target that has already gone gives null, which fails both casts and is passed
            // over.
            Object* target = d.target.object();
            if (auto* o = dynamic_cast<GameObject*>(target)) {
                markDestroyPending(*o);
                teardown(*o);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                // A delayed request sets no flag when it is made, so the component is marked now,
                // before its onDisable runs.
                c->destroyPending_ = true;
                objectsChanged();
                teardownComponent(*c);
            }
        }
    }
    // Keep creation order: compact rather than swap the holes away.
    if (std::any_of(objects_.begin(), objects_.end(), [](auto& o) { return !o; })) {
        // The write position k never passes the read position, so no unread slot is overwritten.
        // [A, null, C] becomes [A, C], and C's storageIndex_ goes from 2 to 1; teardown finds
        // objects by that index.
        std::size_t k = 0;
        for (auto& o : objects_) {
            if (!o) continue;
            o->storageIndex_ = k;
            objects_[k++] = std::move(o);
        }
        objects_.resize(k);
    }
}

void Runtime::runHooks(FramePhase phase) {
    auto range = frameHooks_.equal_range(phase);
    if (range.first == range.second) return;
    // Copied so that a hook may add or remove hooks. A change counts from the next run of the
    // phase, which for Physics can be later in the same frame.
    std::vector<std::function<void()>> hooks;
    for (auto it = range.first; it != range.second; ++it)
        hooks.push_back(it->second.second);
    for (auto& h : hooks)
        h();
}

// ---------------------------------------------------------------------------------------------
// Objects.

GameObject& Runtime::makeObject(std::string name, Scene& scene, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& o = *object;
    // Must stay equal to the object's position in objects_; teardown frees the slot by it.
    o.storageIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    // The Transform is always the first component, and copyTemplate relies on that when it starts
    // its component loop at 1.
    auto transform = std::make_unique<Transform>();
    transform->owner_ = &o;
    transform->type_ = &detail::componentTypeOf<Transform>();
    transform->awoken_ = true;
    o.transform_ = transform.get();
    o.components_.push_back(std::move(transform));
    // A child takes its scene from its parent, whatever `scene` says; only an object without a
    // parent joins a scene's root list.
    if (parent) {
        o.transform_->parent_ = parent;
        parent->children_.push_back(o.transform_);
        o.scene_ = parent->gameObject().scene_;
    } else {
        addToScene(o, scene);
    }
    return o;
}

void Runtime::addToScene(GameObject& object, Scene& scene) {
    // Every object keeps its own scene pointer, so the whole subtree is updated. The lambda
    // receives itself as an argument in order to recurse.
    auto visit = [&](auto& self, GameObject& o) -> void {
        o.scene_ = &scene;
        for (Transform* c : o.transform_->children_)
            self(self, c->gameObject());
    };
    visit(visit, object);
    if (!object.transform_->parent_) scene.addRoot(object);
}

void Runtime::removeFromScene(GameObject& object) {
    if (object.scene_ && object.rootIndex_ != GameObject::kNotRoot)
        object.scene_->removeRoot(object);
}

GameObject& Runtime::createObject(std::string name, Transform* parent) {
    Scene& scene = parent ? *parent->gameObject().scene_ : scenes_->targetScene();
    GameObject& o = makeObject(std::move(name), scene, parent);
    finishUnborn(o);
    return o;
}

GameObject& Runtime::createObjectUnborn(std::string name, Transform* parent) {
    Scene& scene = parent ? *parent->gameObject().scene_ : scenes_->targetScene();
    // The object stays asleep, and lookups and notices skip it, until the caller passes it to
    // finishUnborn or drops it with discardUnborn.
    return makeObject(std::move(name), scene, parent);
}

void Runtime::finishUnborn(GameObject& root) {
    if (root.live_) return;
    // While a scene is being built its objects wake together once it is complete.
    Transform* parent = root.transform_->parent_;
    // An object placed under a live parent wakes at once even while a scene is being built; any
    // other waits for that scene.
    bool building = scenes_->building_ && (!parent || !parent->gameObject().live_);
    if (!building) bringToLife(root);
}

void Runtime::discardUnborn(GameObject& root) {
    if (root.live_) {
        Log::error("Cannot discard " + root.path() +
                   ": it has come to life already; destroy it instead");
        return;
    }
    // With live_ false, teardown frees the tree without calling onDestroy. It leaves holes: [A,
    // null, null] shrinks to [A] below, while a hole further in waits for endOfFrame.
    teardown(root);
    // The tree was made last: dropping the trailing holes keeps the object count as it was.
    while (!objects_.empty() && !objects_.back())
        objects_.pop_back();
}

void Runtime::bringToLife(GameObject& root) {
    objectsChanged();
    // The whole tree is marked before anything is activated, so no hook meets a half-born part of
    // it.
    auto mark = [](auto& self, GameObject& o) -> void {
        o.live_ = true;
        for (Transform* c : o.transform_->children_)
            self(self, c->gameObject());
    };
    mark(mark, root);
    Transform* parent = root.transform_->parent_;
    bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    // Under an inactive parent, or when switched off itself, the tree is live but is not activated
    // here.
    if (parentActive && root.activeSelf_ && !root.destroyPending_) root.activateTree();
}

void Runtime::enableComponent(Component& c) {
    if (c.running_) return;
    // Set before onEnable, so a repeated call returns at once and a disable from inside that hook
    // takes effect.
    c.running_ = true;
    // A component joins only the lists of hooks its type declares, which spares the frame empty
    // calls; one without a type joins none.
    std::uint8_t hooks = c.type_ ? c.type_->hooks : 0;
    if (hooks & kHookUpdate) updates_.add(&c);
    if (hooks & kHookLateUpdate) lateUpdates_.add(&c);
    if (hooks & kHookFixedUpdate) fixedUpdates_.add(&c);
    // started_ limits start to once in a component's life; startQueued_ stops one switched off and
    // on before the start step from being queued twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
    c.onEnable();
}

void Runtime::disableComponent(Component& c) {
    if (!c.running_) return;
    c.running_ = false;
    // It leaves the frame lists before onDisable runs. An entry in startQueue_ stays, and
    // runStarts skips it while the component is off.
    updates_.remove(&c);
    lateUpdates_.remove(&c);
    fixedUpdates_.remove(&c);
    c.onDisable();
}

namespace {

// Acts as the current clone context for as long as it exists and gathers the handles passed to
// track, so copyTemplate can re-point them. The destructor clears the context rather than
// restoring a former one, so two must not overlap.
struct TemplateCopy final : detail::CloneContext {
    std::vector<detail::RefBase*> refs;
    std::unordered_map<const Object*, Object*> remap;
    TemplateCopy() { setCurrent(this); }
    ~TemplateCopy() override { setCurrent(nullptr); }
    void track(detail::RefBase* ref) override { refs.push_back(ref); }
};

} // namespace

GameObject& Runtime::instantiate(const GameObject& original, Transform* parent) {
    GameObject& root = copyTemplate(original, parent);
    // Waking comes after the handles are re-pointed, so awake already works with the copy's own
    // parts.
    finishUnborn(root);
    return root;
}

GameObject& Runtime::instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
    // Placed before it wakes, so awake sees its final place.
    GameObject& root = copyTemplate(original, parent);
    root.transform_->setPosition(position);
    root.transform_->setRotation(rotation);
    finishUnborn(root);
    return root;
}

GameObject& Runtime::copyTemplate(const GameObject& original, Transform* parent) {
    Scene& scene = parent ? *parent->gameObject().scene_ : scenes_->targetScene();
    // pairs lists the copied objects for the component pass; remap leads from each original
    // object, Transform and component to its copy.
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    std::unordered_map<const Object*, Object*> remap;

    // Objects and transforms first, so that every handle can be re-pointed afterwards.
    auto copyTree = [&](auto& self, const GameObject& from, Transform* under) -> GameObject& {
        GameObject& to = makeObject(from.name_, scene, under);
        to.tag_ = from.tag_;
        to.layer_ = from.layer_;
        to.activeSelf_ = from.activeSelf_;
        to.transform_->localPosition_ = from.transform_->localPosition_;
        to.transform_->localRotation_ = from.transform_->localRotation_;
        to.transform_->localScale_ = from.transform_->localScale_;
        remap[&from] = &to;
        remap[from.transform_] = to.transform_;
        pairs.emplace_back(&from, &to);
        for (Transform* c : from.transform_->children_)
            self(self, c->gameObject(), to.transform_);
        return to;
    };
    GameObject& root = copyTree(copyTree, original, parent);
    // Only the root is renamed: a copy of "Coin" is "Coin(Clone)", and its children keep their
    // names.
    root.name_ += "(Clone)";

    {
        TemplateCopy copy;
        for (auto& [from, to] : pairs) {
            // Index 0 is the Transform, which makeObject created and the tree pass has filled in.
            for (std::size_t i = 1; i < from->components_.size(); ++i) {
                const Component& c = *from->components_[i];
                if (c.destroyPending_) continue;
                if (!c.type_ || !c.type_->clone) {
                    Log::error("Cannot copy " + c.describe() +
                               ": the component type cannot be copied; it is left out of the copy");
                    continue;
                }
                // The clone gets its owner and type by hand and is not woken here; that is left to
                // finishUnborn.
                std::unique_ptr<Component> clone = c.type_->clone(c);
                clone->owner_ = to;
                clone->type_ = c.type_;
                remap[&c] = clone.get();
                to->components_.push_back(std::move(clone));
            }
        }
        // Runs once all clones exist, because a handle may name a component copied after its
        // holder. A handle into the template now names the copy's counterpart, while one to an
        // object outside it is not in remap and stays as it was.
        for (detail::RefBase* ref : copy.refs) {
            Object* target = ref->object();
            if (!target) continue;
            auto it = remap.find(target);
            if (it != remap.end()) ref->assign(it->second);
        }
    }
    return root;
}

void Runtime::markDestroyPending(GameObject& object) {
    // From here name and tag lookups and contacts pass over the subtree, although its objects
    // exist until teardown. Nothing leaves the update lists in this step.
    objectsChanged();
    auto visit = [](auto& self, GameObject& o) -> void {
        o.destroyPending_ = true;
        for (auto& c : o.components_)
            c->destroyPending_ = true;
        for (Transform* t : o.transform_->children_)
            self(self, t->gameObject());
    };
    visit(visit, object);
}

void Runtime::destroy(GameObject& object, double delay) {
    // A request for something already on its way out is dropped, so it is queued only once.
    if (object.destroyPending_) return;
    if (delay > 0) {
        // The due time is game time, so it slows with timeScale and stands still at 0. At time 10
        // a delay of 2 falls due in the first frame that reaches 12. Until then the object is
        // unmarked, can be found, and can be destroyed sooner.
        delayedDestroys_.push_back({time_.time + delay, detail::RefBase(&object)});
        return;
    }
    markDestroyPending(object);
    destroyQueue_.emplace_back(&object);
}

void Runtime::destroy(Component& component, double delay) {
    // An object holds a bare pointer to its Transform and uses it throughout, so the two must go
    // together.
    if (&component == component.owner_->transform_) {
        Log::error("Cannot destroy the Transform of " + component.owner_->path() +
                   "; destroy the object instead");
        return;
    }
    if (component.destroyPending_) return;
    if (delay > 0) {
        delayedDestroys_.push_back({time_.time + delay, detail::RefBase(&component)});
        return;
    }
    // Only this component is marked; its object and the other components carry on.
    component.destroyPending_ = true;
    objectsChanged();
    destroyQueue_.emplace_back(&component);
}

void Runtime::teardown(GameObject& object) {
    // onDisable throughout the subtree first, then onDestroy, as components expect. The subtree
    // is on its way out before the first onDisable, as for a destroyed object: a hook calling
    // into a neighbour already switched off (an unloading scene's guard asked for a new
    // destination) finds it going, not merely inactive.
    markDestroyPending(object);
    // This is the onDisable pass for the whole tree; the running_ test in the loop below catches a
    // component that is still on afterwards.
    if (object.live_ && object.activeInHierarchy_) object.deactivateTree();
    // Collected after the onDisable pass, since those hooks may change the tree. Parents precede
    // their children here, so onDestroy runs from the top down.
    std::vector<GameObject*> order;
    auto collect = [&](auto& self, GameObject& o) -> void {
        order.push_back(&o);
        for (Transform* t : o.transform_->children_)
            self(self, t->gameObject());
    };
    collect(collect, object);
    for (GameObject* o : order) {
        // Marked once more, because a hook may have added children or components since the first
        // marking.
        o->destroyPending_ = true;
        // Walked by index because onDestroy may add a component and move the vector's storage.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->destroyPending_ = true;
            if (c->running_) disableComponent(*c);
            // Only components that woke on a live object get onDestroy. The Transform is flagged
            // as awoken from creation, so it is excluded explicitly.
            if (c->awoken_ && o->live_ && c != o->transform_) c->onDestroy();
        }
        routines_.stopAllOf(o);
    }
    // Detach the subtree from what stays.
    if (Transform* parent = object.transform_->parent_) {
        // Unlinked before anything is freed, so the parent's child list does not keep a dangling
        // pointer.
        auto& list = parent->children_;
        list.erase(std::find(list.begin(), list.end(), object.transform_));
        object.transform_->parent_ = nullptr;
    } else {
        removeFromScene(object);
    }
    // Children before parents, so nothing points at a freed parent while it goes.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        // If the slot does not hold this object, it is skipped rather than freeing another one in
        // its place.
        std::size_t index = o->storageIndex_;
        if (!CRINDLE_INVARIANT(index < objects_.size() && objects_[index].get() == o,
                               "an object is not at its place in the runtime's object table"))
            continue;
        // Leaves a hole instead of erasing, which would shift the index of every later object.
        objects_[index].reset();
    }
}

void Runtime::teardownComponent(Component& c) {
    GameObject& o = *c.owner_;
    // Order matters: onDisable, then onDestroy, and only then are its routines stopped and its
    // memory released.
    if (c.running_) disableComponent(c);
    if (c.awoken_ && o.live_) c.onDestroy();
    // Stops only what this component started; routines of its neighbours on the same object go on.
    routines_.stopAllStartedBy(&c);
    auto& list = o.components_;
    // Looked up by address after the hooks, which may have changed the list. The erase frees the
    // component, so `c` must not be used after it.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
    objectsChanged();
}

// ---------------------------------------------------------------------------------------------
// Finding.

GameObject* Runtime::find(std::string_view nameOrPath) const {
    // A slash anywhere makes the text a path from a root; a plain name matches an object at any
    // depth, the first in table order.
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* o = findByPath(nameOrPath, false);
        return o && o->activeInHierarchy_ ? o : nullptr;
    }
    for (auto& o : objects_)
        if (o && o->live_ && o->activeInHierarchy_ && !o->destroyPending_ && o->name_ == nameOrPath)
            return o.get();
    return nullptr;
}

GameObject* Runtime::findByPath(std::string_view path, bool includeInactive) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    // "/Level/Door/Lock" has lost its leading slash by now: the head is "Level", and "Door/Lock"
    // is looked up below that root. Without a slash the head is the whole text.
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::vector<Scene*> scenes = scenes_->loadedScenes();
    // Added last, so a match in a loaded scene wins over one in the kept scene.
    scenes.push_back(scenes_->kept_.get());
    for (Scene* s : scenes) {
        for (GameObject* root : s->rootObjects()) {
            if (root->name_ != head || root->destroyPending_ || !root->live_) continue;
            // Roots may share a name: when the rest of the path fails under one, the search moves
            // on to the next.
            GameObject* found = root;
            if (slash != std::string_view::npos) {
                Transform* t = root->transform_->find(path.substr(slash + 1));
                found = t ? &t->gameObject() : nullptr;
            }
            if (found && (includeInactive || found->activeInHierarchy_)) return found;
        }
    }
    return nullptr;
}

GameObject* Runtime::findWithTag(std::string_view tag) const {
    // Several objects may carry the tag; the first in table order is returned, and inactive ones
    // do not count.
    for (auto& o : objects_)
        if (o && o->live_ && o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag)
            return o.get();
    return nullptr;
}

std::vector<GameObject*> Runtime::findAllWithTag(std::string_view tag) const {
    // Empty when nothing matches. The pointers do not own their objects and must not be kept past
    // a teardown.
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && o->live_ && o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag)
            out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------------------------------------
// Notices, contacts and hooks.

void Runtime::sendApplicationFocus(bool focused) {
    // Only queued: handlers run at the next deliverNotices, in the order the notices were sent.
    notices_.push_back({Notice::Focus, focused});
}
void Runtime::sendApplicationPause(bool paused) {
    notices_.push_back({Notice::Pause, paused});
}
void Runtime::sendLowMemory() {
    // The value is not read for this kind of notice.
    notices_.push_back({Notice::LowMemory, true});
}

int Runtime::addLowMemoryListener(std::function<void()> listener) {
    // Listeners and frame hooks draw from one counter, so their tokens never coincide, but each
    // must go back to its own remove function.
    int token = nextToken_++;
    lowMemoryListeners_.emplace(token, std::move(listener));
    return token;
}

void Runtime::removeLowMemoryListener(int token) {
    lowMemoryListeners_.erase(token);
}

namespace {
template <class F> void sendContact(GameObject& self, F&& f) {
    if (!self.activeInHierarchy() || self.destroyPending()) return;
    // A handler may destroy or disable other receivers, so they are held by handle and tested
    // again just before each call.
    std::vector<Ref<Component>> receivers;
    for (auto& c : self.components())
        if (c->isActiveAndEnabled()) receivers.emplace_back(c.get());
    for (auto& r : receivers)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) f(*c);
}
} // namespace

void Runtime::sendTriggerEnter(GameObject& self, GameObject& other) {
    // A handle, because one receiver's handler may cause the other object to go; the receivers
    // after it are then not called.
    Ref<GameObject> o(&other);
    sendContact(self, [&](Component& c) {
        if (o) c.onTriggerEnter(*o);
    });
}

void Runtime::sendTriggerExit(GameObject& self, GameObject& other) {
    Ref<GameObject> o(&other);
    sendContact(self, [&](Component& c) {
        if (o) c.onTriggerExit(*o);
    });
}

void Runtime::sendCollisionEnter(GameObject& self, GameObject& other) {
    Ref<GameObject> o(&other);
    sendContact(self, [&](Component& c) {
        if (o) c.onCollisionEnter(*o);
    });
}

int Runtime::addFrameHook(FramePhase phase, std::function<void()> hook) {
    int token = nextToken_++;
    frameHooks_.emplace(phase, std::make_pair(token, std::move(hook)));
    return token;
}

void Runtime::removeFrameHook(int token) {
    for (auto it = frameHooks_.begin(); it != frameHooks_.end(); ++it)
        if (it->second.first == token) {
            // Erasing invalidates the iterator, so the loop must end here; a token belongs to one
            // hook only.
            frameHooks_.erase(it);
            return;
        }
}

int Runtime::addShutdownHook(std::function<void()> hook) {
    // Hooks run in the order they were added, when the runtime closes.
    shutdownHooks_.push_back(std::move(hook));
    // This is the hook's position counted from 1, not a token from nextToken_, so it must not be
    // given to removeFrameHook.
    return static_cast<int>(shutdownHooks_.size());
}

} // namespace engine
