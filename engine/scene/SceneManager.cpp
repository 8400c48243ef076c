/*
 * Turns entries of the scene list into live scenes in two stages: build creates the objects while
 * they are still unborn, and activate retires the old scenes if asked, wakes the new roots and
 * tells the listeners. Load requests normally wait in pending_ until processPending runs them,
 * while loadSceneNow goes through both stages at once. A refused build therefore never touches the
 * scenes already loaded. Objects kept across loads live in a separate scene that is not in
 * loaded_, so a Single load passes them by.
 */
#include "engine/scene/SceneManager.h"

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime)
    : runtime_(runtime), kept_(new Scene("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::setSceneList(std::vector<SceneEntry> entries) {
    entries_ = std::move(entries);
}

int SceneManager::addScene(SceneEntry entry) {
    entries_.push_back(std::move(entry));
    return static_cast<int>(entries_.size() - 1);
}

int SceneManager::buildIndexOf(std::string_view name) const {
    // With duplicate names the first entry wins; later ones can be reached only by index.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::validIndex(int buildIndex) const {
    if (buildIndex >= 0 && buildIndex < sceneCountInBuildSettings()) return true;
    // The size is cast to int before subtracting, so an empty list is reported as "0 to -1" and
    // not as a wrapped unsigned number.
    Log::error("Cannot load the scene with build index " + std::to_string(buildIndex) +
               ": the scene list has " + std::to_string(entries_.size()) +
               " scenes (indices 0 to " + std::to_string(static_cast<int>(entries_.size()) - 1) +
               ")");
    return false;
}

bool SceneManager::loadScene(std::string_view name, LoadSceneMode mode) {
    int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Cannot load scene '" + std::string(name) +
                   "': it is not in the scene list; check the name or add it to the project file");
        return false;
    }
    return loadScene(index, mode);
}

bool SceneManager::loadScene(int buildIndex, LoadSceneMode mode) {
    if (!validIndex(buildIndex)) return false;
    // The null operation is what marks this as an immediate load for processPending. True means
    // only that the load was queued, as the build may still refuse it.
    pending_.push_back({buildIndex, mode, nullptr, nullptr});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Cannot load scene '" + std::string(name) +
                   "': it is not in the scene list; check the name or add it to the project file");
        return nullptr;
    }
    return loadSceneAsync(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!validIndex(buildIndex)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({buildIndex, mode, op, nullptr});
    return op;
}

bool SceneManager::loadSceneNow(int buildIndex, LoadSceneMode mode) {
    if (!validIndex(buildIndex)) return false;
    auto scene = build(buildIndex);
    if (!scene) return false;
    activate(std::move(scene), mode);
    return true;
}

std::string SceneManager::activeSceneName() const {
    return active_ ? active_->name() : "";
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : loaded_)
        out.push_back(s.get());
    return out;
}

Scene* SceneManager::findLoadedScene(std::string_view name) const {
    for (auto& s : loaded_)
        if (s->name() == name) return s.get();
    return nullptr;
}

int SceneManager::addLoadedListener(LoadedListener listener) {
    int token = nextToken_++;
    // Tokens only grow and the map is sorted by them, so listeners are called in the order they
    // were added.
    listeners_.emplace(token, std::move(listener));
    return token;
}

void SceneManager::removeLoadedListener(int token) {
    listeners_.erase(token);
}

void SceneManager::dontDestroyOnLoad(GameObject& object) {
    // Kept objects are whole trees: keeping a child keeps its root with it.
    GameObject* root = &object;
    while (Transform* p = root->transform().parent())
        root = &p->gameObject();
    if (root->scene() == kept_.get()) return;
    runtime_.removeFromScene(*root);
    runtime_.addToScene(*root, *kept_);
}

Scene& SceneManager::targetScene() {
    // The scene being built comes first, so that what a build function creates lands there and not
    // in the active scene.
    if (building_) return *building_;
    if (active_) return *active_;
    // Objects made before any scene was loaded (tests, tools) get a scene of their own.
    loaded_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", -1)));
    active_ = loaded_.back().get();
    return *active_;
}

std::unique_ptr<Scene> SceneManager::build(int buildIndex) {
    const SceneEntry& entry = entries_[static_cast<std::size_t>(buildIndex)];
    auto scene = std::unique_ptr<Scene>(new Scene(entry.name, buildIndex));
    // Saved and put back, not simply cleared, so a build started from inside another one returns
    // to the outer scene.
    Scene* previous = building_;
    building_ = scene.get();
    // An entry without a build function is a valid, empty scene.
    bool ok = entry.build ? entry.build(*scene) : true;
    building_ = previous;
    if (!ok) {
        unload(*scene);
        Log::error("Scene '" + entry.name +
                   "' could not be loaded; the loaded scenes are unchanged");
        return nullptr;
    }
    return scene;
}

// Also throws away scenes that were built but never came to life: their objects wake nothing.
void SceneManager::unload(Scene& scene) {
    // A copy, since rootObjects returns the scene's own list, which changes as roots leave it.
    std::vector<GameObject*> roots = scene.rootObjects();
    for (GameObject* r : roots)
        runtime_.teardown(*r);
}

void SceneManager::activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Old objects go (onDisable, onDestroy) before the new ones wake.
        auto old = std::move(loaded_);
        // Emptied before the teardown, so hooks that run during it find no active scene. The Scene
        // objects themselves stay alive in `old` until the block ends.
        loaded_.clear();
        active_ = nullptr;
        for (auto& s : old)
            unload(*s);
    }
    Scene& s = *scene;
    loaded_.push_back(std::move(scene));
    // An additive scene becomes the active one only when there is none.
    if (mode == LoadSceneMode::Single || !active_) active_ = &s;
    std::vector<GameObject*> roots = s.rootObjects();
    for (GameObject* r : roots)
        runtime_.bringToLife(*r);
    // A copy lets a listener add or remove listeners while it runs; such changes count from the
    // next load.
    auto listeners = listeners_;
    for (auto& [token, l] : listeners)
        l(s, mode);
}

void SceneManager::processPending() {
    if (pending_.empty()) return;
    std::vector<Pending> work;
    // Taking the queue away first means a load requested by a build, a hook or a listener waits
    // for the next call and doesn't grow the list being walked.
    work.swap(pending_);
    std::vector<Pending> waiting;
    for (auto& p : work) {
        if (!p.op) {
            if (auto scene = build(p.buildIndex)) activate(std::move(scene), p.mode);
            continue;
        }
        if (!p.prepared) {
            // A background load is built first and shows 0.9 for at least one frame.
            p.prepared = build(p.buildIndex);
            if (!p.prepared) {
                p.op->failed_ = true;
                continue;
            }
            p.op->progress_ = 0.9f;
            waiting.push_back(std::move(p));
            continue;
        }
        // Asked again on each call, so a prepared scene can wait for as many frames as the game
        // likes.
        if (!p.op->allowActivation_) {
            waiting.push_back(std::move(p));
            continue;
        }
        activate(std::move(p.prepared), p.mode);
        // Set after activation, so the operation doesn't yet report done while the new objects
        // wake and the listeners run.
        p.op->progress_ = 1.0f;
        p.op->done_ = true;
    }
    // Loads asked for while these ran go after the ones still waiting.
    for (auto& p : pending_)
        waiting.push_back(std::move(p));
    // If A is still waiting and B was requested meanwhile, the queue becomes A, B.
    pending_ = std::move(waiting);
}

void SceneManager::abandonLoad(const std::shared_ptr<AsyncOperation>& operation) {
    if (!operation || operation->done_) return;
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->op != operation) continue;
        // Erasing the entry would free only the Scene, so the objects built for it are torn down
        // first.
        if (it->prepared) unload(*it->prepared);
        operation->failed_ = true;
        pending_.erase(it);
        return;
    }
}

void SceneManager::unloadAll() {
    // Prepared scenes are not in loaded_ yet, so their objects have to be torn down from here.
    for (auto& p : pending_)
        if (p.prepared) unload(*p.prepared);
    pending_.clear();
    auto old = std::move(loaded_);
    loaded_.clear();
    active_ = nullptr;
    for (auto& s : old)
        unload(*s);
    unload(*kept_);
}

} // namespace engine
