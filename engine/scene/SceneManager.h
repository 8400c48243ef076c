// The scene list and scene loading: immediate, additive and background loads, objects kept
// across loads, and a hook after every load. Loads take effect at the start of a frame.
#pragma once

#include "engine/scene/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;
class GameObject;

enum class LoadSceneMode { Single, Additive };

/// How to build one entry of the scene list. `build` creates the scene's objects (they come to
/// life only once the whole scene is built) and returns false to refuse the load, in which case
/// whatever it made is thrown away and the loaded scenes stay as they were.
struct SceneEntry {
    std::string name;
    std::function<bool(Scene&)> build;
};

/// A background load: progress climbs to 0.9 and holds there until activation is allowed.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    /// The load was refused (the scene could not be built) or abandoned; it will never be done.
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
    bool failed_ = false;
};

class SceneManager {
public:
    using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    /// The scene list; an entry's build index is its position.
    void setSceneList(std::vector<SceneEntry> entries);
    /// Appends to the scene list and returns the new entry's build index.
    int addScene(SceneEntry entry);
    int sceneCountInBuildSettings() const { return static_cast<int>(entries_.size()); }
    /// Build index of a listed scene, or -1.
    int buildIndexOf(std::string_view name) const;

    /// Queues a load for the start of the next frame. An unknown name or index logs an error
    /// naming it and changes nothing.
    bool loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool loadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Background load; null (with an error line) for an unknown scene.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);

    /// Gives up a background load that has not activated yet: its scene, built or not, is thrown
    /// away without waking and never activates (a loading panel closed before its time). A load
    /// that is done, or not this manager's, is left alone.
    void abandonLoad(const std::shared_ptr<AsyncOperation>& operation);

    /// Loads and activates at once, outside the frame (start-up, tests). False when refused.
    bool loadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    Scene* activeScene() const { return active_; }
    /// Name of the active scene, "" when none is loaded.
    std::string activeSceneName() const;
    /// Loaded scenes in load order (not counting the one holding objects kept across loads).
    std::vector<Scene*> loadedScenes() const;
    Scene* findLoadedScene(std::string_view name) const;

    int addLoadedListener(LoadedListener listener);
    void removeLoadedListener(int token);

    /// Moves a root object (and everything below it) out of its scene so loads keep it.
    void dontDestroyOnLoad(GameObject& object);
    Scene& keptScene() { return *kept_; }

    /// The scene new objects go into: the one being built, else the active one (made on demand).
    Scene& targetScene();

    /// Frame step: carries out the loads that are due.
    void processPending();
    /// Unloads everything, kept objects included (the runtime's shutdown).
    void unloadAll();

private:
    friend class Runtime;
    struct Pending {
        int buildIndex;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op; // null for an immediate load
        std::unique_ptr<Scene> prepared;    // built, waiting for activation
    };

    bool validIndex(int buildIndex) const;
    std::unique_ptr<Scene> build(int buildIndex);
    void activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    void unload(Scene& scene);

    Runtime& runtime_;
    std::vector<SceneEntry> entries_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> kept_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<Pending> pending_;
    std::map<int, LoadedListener> listeners_;
    int nextToken_ = 1;
};

} // namespace engine
