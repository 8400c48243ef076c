// The runtime: owns every object, the clocks, the routines, the scenes and the preference
// store, and runs the frame. One runtime is current at a time; game code reaches it through
// the static facades (Time, Preferences, ...) and GameObject/Component methods.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/detail/HookList.h"
#include "engine/runtime/detail/ObjectLookup.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

/// Points in the frame where the platform layer and the front-end plug in.
enum class FramePhase {
    Begin,   // after the clocks advanced, before anything else (sandbox services are pumped here)
    Physics, // after each fixed step's fixedUpdate pass
    Input,   // before update
    Animate, // after the timed routines, before lateUpdate (per-frame steppers: tweens)
    Draw,    // after lateUpdate (front-end only)
    End,     // after the end-of-frame destructions
};

class Runtime {
public:
    struct Options {
        double fixedDeltaTime = 0.02;
        int maxFixedStepsPerFrame = 8;
        /// Null: an in-memory store.
        std::unique_ptr<PreferenceStore> prefs;
    };

    Runtime();
    explicit Runtime(Options options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The current runtime; asserts that there is one.
    static Runtime& current();
    static Runtime* currentOrNull();

    /// The game's main thread is the one that created this runtime (see MainThread.h).
    std::thread::id mainThread() const { return mainThread_; }
    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

    /// Runs one frame whose real step is `realDelta` seconds.
    void frame(double realDelta);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    WallClock& clock() { return clock_; }
    SceneManager& scenes() { return *scenes_; }
    PreferenceStore& prefs() { return *prefs_; }
    /// Replaces the store (the app opens the real one once it knows the data folder).
    void setPrefs(std::unique_ptr<PreferenceStore> store);
    RoutineScheduler& routines() { return routines_; }
    ApplicationState& application() { return application_; }

    /// A new, active, empty object at the root of the target scene, or under `parent`.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    /// Loaders (scene files) build a whole tree before anything in it wakes: objects made with
    /// createObjectUnborn stay unborn until finishUnborn(root), which brings the finished tree
    /// to life as createObject would have (at once, or with the scene that is being built).
    GameObject& createObjectUnborn(std::string name, Transform* parent = nullptr);
    void finishUnborn(GameObject& root);
    /// Deletes a tree that never came to life, at once and without hooks (a refused load).
    void discardUnborn(GameObject& root);
    /// A deep copy of `original`: objects, components and their fields; references that point
    /// inside the original point into the copy. The root is named "<name>(Clone)".
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    /// Destruction takes effect at the end of the frame (after `delay` seconds of game time if
    /// given). Destroying twice is harmless.
    void destroy(GameObject& object, double delay = 0);
    void destroy(Component& component, double delay = 0);
    void dontDestroyOnLoad(GameObject& object) { scenes_->dontDestroyOnLoad(object); }

    /// An active object by name, or by a path from a root ("Root/Child").
    GameObject* find(std::string_view nameOrPath) const;
    /// An object by path from a scene root, active or not.
    GameObject* findByPath(std::string_view path, bool includeInactive = true) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// The first live component of type T on an active object, in creation order.
    template <class T> T* findObjectOfType() const {
        const auto& found = foundOfType<T>(false);
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        const auto& found = foundOfType<T>(includeInactive);
        std::vector<T*> out(found.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            out[i] = static_cast<T*>(found[i]);
        return out;
    }
    /// Every object, in creation order (live or being built).
    std::size_t objectCount() const { return objects_.size(); }

    // Application notices, delivered to active components early in the next frame.
    void sendApplicationFocus(bool focused);
    void sendApplicationPause(bool paused);
    void sendLowMemory();
    int addLowMemoryListener(std::function<void()> listener);
    void removeLowMemoryListener(int token);

    /// Contacts found by the physics step (or sent by tests and scenario files).
    void sendTriggerEnter(GameObject& self, GameObject& other);
    void sendTriggerExit(GameObject& self, GameObject& other);
    void sendCollisionEnter(GameObject& self, GameObject& other);

    int addFrameHook(FramePhase phase, std::function<void()> hook);
    void removeFrameHook(int token);

    /// Runs when the runtime is torn down, before objects go (the platform layer stops here).
    int addShutdownHook(std::function<void()> hook);
    /// True from the start of the teardown on: what is made now would outlive the runtime.
    bool isClosing() const { return closing_; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Transform;

    GameObject& makeObject(std::string name, Scene& scene, Transform* parent);
    void addToScene(GameObject& object, Scene& scene);
    /// The deep copy behind instantiate, not yet alive.
    GameObject& copyTemplate(const GameObject& original, Transform* parent);
    void removeFromScene(GameObject& object);
    /// Brings a finished tree to life: awake and onEnable where it is active.
    void bringToLife(GameObject& root);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    /// Deletes an object and its subtree now, running onDisable/onDestroy for live ones.
    void teardown(GameObject& object);
    void teardownComponent(Component& c);
    void markDestroyPending(GameObject& object);
    void runStarts();
    void runFixedSteps();
    void deliverNotices();
    void endOfFrame();
    void runHooks(FramePhase phase);
    /// Called wherever an object or a component is made, switched on or off, marked for
    /// destruction or dropped: what the type lookups found before may be out of date.
    void objectsChanged() { ++objectsStamp_; }
    /// Every findable T (as `void*` of the T), in creation order: a scan of all objects the
    /// first time after a change, the scan's result until the next. A scene of thousands of
    /// objects is asked for its lights, cameras, canvases and renderers several times a frame.
    template <class T> const std::vector<void*>& foundOfType(bool includeInactive) const {
        Found& f = found_[{std::type_index(typeid(T)), includeInactive}];
        if (f.stamp == objectsStamp_ && f.valid) return f.items;
        f.items.clear();
        for (auto& o : objects_) {
            // Torn-down objects leave empty slots until the end of the frame.
            if (!o || !detail::ObjectLookup::findable(*o, includeInactive)) continue;
            for (auto& c : o->components())
                if (auto* t = detail::ObjectLookup::as<T>(*c);
                    t && detail::ObjectLookup::findable(*c))
                    f.items.push_back(t);
        }
        f.stamp = objectsStamp_;
        f.valid = true;
        return f.items;
    }

    // Recorded once, before anything can run: every game-side call must come from here.
    const std::thread::id mainThread_ = std::this_thread::get_id();
    Options options_;
    TimeState time_;
    WallClock clock_;
    std::unique_ptr<PreferenceStore> prefs_;
    RoutineScheduler routines_;
    ApplicationState application_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint64_t objectsStamp_ = 0;
    struct Found {
        std::uint64_t stamp = 0;
        bool valid = false;
        std::vector<void*> items;
    };
    mutable std::map<std::pair<std::type_index, bool>, Found> found_;
    std::unique_ptr<SceneManager> scenes_;
    detail::HookList updates_{0}, lateUpdates_{1}, fixedUpdates_{2};
    std::vector<Ref<Component>> startQueue_;
    double fixedAccumulator_ = 0;

    struct DelayedDestroy {
        double due;
        detail::RefBase target;
    };
    std::vector<detail::RefBase> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;

    struct Notice {
        enum Kind { Focus, Pause, LowMemory } kind;
        bool value;
    };
    std::vector<Notice> notices_;
    std::map<int, std::function<void()>> lowMemoryListeners_;
    std::multimap<FramePhase, std::pair<int, std::function<void()>>> frameHooks_;
    std::vector<std::function<void()>> shutdownHooks_;
    bool closing_ = false;
    /// The setActive calls in progress, outermost first (for the nesting limit and messages).
    std::vector<std::pair<GameObject*, bool>> switchRequests_;
    int nextToken_ = 1;
    Runtime* previous_ = nullptr;
};

} // namespace engine
