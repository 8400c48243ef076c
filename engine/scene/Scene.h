// A loaded scene: its name, build index and root objects.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    /// Position in the scene list, or -1 for scenes made outside it.
    int buildIndex() const { return buildIndex_; }
    /// The root objects in the order they became roots.
    const std::vector<GameObject*>& rootObjects() const;
    /// Position of a root object in rootObjects(), or -1 when it is not a root here.
    int rootIndexOf(const GameObject& object) const;

private:
    friend class SceneManager;
    friend class Runtime;
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    // A root leaves in constant time: its place is emptied and the list closes up (keeping
    // order) when it is next read or once half of it is empty. Tearing down a scene of a
    // million roots would otherwise shift the list a million times.
    void addRoot(GameObject& object);
    void removeRoot(GameObject& object);
    void closeUp() const;

    std::string name_;
    int buildIndex_;
    mutable std::vector<GameObject*> roots_;
    mutable std::size_t holes_ = 0;
};

} // namespace engine
