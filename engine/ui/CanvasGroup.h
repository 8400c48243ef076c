// Group transparency and touch control for everything below the group's object: an alpha the
// front-end multiplies into every element below, whether the elements below take clicks
// (`interactable`) and whether they receive touches at all (`blocksRaycasts`). Nested groups
// combine: alphas multiply and either switch set false anywhere above wins, up to a group that
// ignores its parents.
#pragma once

#include "engine/object/Component.h"

namespace engine {

template <class T> class ComponentBuilder;
class GameObject;

class CanvasGroup : public Component {
public:
    /// Always within 0..1, whatever was written.
    float alpha() const;
    void setAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // What the enabled groups at and above `object` say together.
    static float combinedAlpha(const GameObject& object);
    static bool combinedInteractable(const GameObject& object);
    static bool combinedBlocksRaycasts(const GameObject& object);

    static void reflect(ComponentBuilder<CanvasGroup>& t);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine
