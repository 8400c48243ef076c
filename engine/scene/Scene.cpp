/*
 * Keeps a scene's roots in an ordered list where each object also stores its own position, so
 * finding or removing a root needs no search. Removal leaves a null behind, and closeUp squeezes
 * the nulls out before either reader looks at the list.
 */
#include "engine/scene/Scene.h"

#include "engine/log/Invariant.h"
#include "engine/object/GameObject.h"

namespace engine {

const std::vector<GameObject*>& Scene::rootObjects() const {
    closeUp();
    return roots_;
}

int Scene::rootIndexOf(const GameObject& object) const {
    closeUp();
    std::size_t i = object.rootIndex_;
    return i < roots_.size() && roots_[i] == &object ? static_cast<int>(i) : -1;
}

void Scene::addRoot(GameObject& object) {
    if (!CRINDLE_INVARIANT(object.rootIndex_ == GameObject::kNotRoot,
                           "an object joins a root list while it is a root already"))
        return;
    object.rootIndex_ = roots_.size();
    roots_.push_back(&object);
}

void Scene::removeRoot(GameObject& object) {
    std::size_t i = object.rootIndex_;
    if (!CRINDLE_INVARIANT(i < roots_.size() && roots_[i] == &object,
                           "a root object is not at its place in its scene's root list"))
        return;
    roots_[i] = nullptr;
    object.rootIndex_ = GameObject::kNotRoot;
    ++holes_;
    // With five roots and no read in between, the second removal gives 4 > 5 and leaves the gaps;
    // the third gives 6 > 5 and closes them up.
    if (holes_ * 2 > roots_.size()) closeUp();
}

void Scene::closeUp() const {
    if (holes_ == 0) return;
    std::size_t k = 0;
    for (GameObject* o : roots_) {
        if (!o) continue;
        o->rootIndex_ = k;
        roots_[k++] = o;
    }
    roots_.resize(k);
    holes_ = 0;
}

} // namespace engine
