#include "engine/ui/CanvasGroup.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

/// Calls `visit` with each enabled group from `object` upwards, stopping after one that ignores
/// its parents or when `visit` returns false.
template <class F> void eachGroup(const GameObject& object, F visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject().components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            if (!visit(*g) || g->ignoreParentGroups()) return;
        }
    }
}

} // namespace

// Scene files write the field directly, so the read clamps too.
float CanvasGroup::alpha() const {
    return clamp01(alpha_);
}
void CanvasGroup::setAlpha(float alpha) {
    alpha_ = clamp01(alpha);
}

float CanvasGroup::combinedAlpha(const GameObject& object) {
    float alpha = 1;
    eachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::combinedInteractable(const GameObject& object) {
    bool yes = true;
    eachGroup(object, [&](const CanvasGroup& g) { return yes = g.interactable(); });
    return yes;
}

bool CanvasGroup::combinedBlocksRaycasts(const GameObject& object) {
    bool yes = true;
    eachGroup(object, [&](const CanvasGroup& g) { return yes = g.blocksRaycasts(); });
    return yes;
}

void CanvasGroup::reflect(ComponentBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha_);
    t.field("interactable", &CanvasGroup::interactable_);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
    t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

} // namespace engine
