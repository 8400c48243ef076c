/*
 * Builds a bottom-to-top list of elements and reads it backwards to find what a point touches.
 * Canvases are sorted first, then each tree is walked parent before child, and raycastAllUi keeps
 * the elements that accept touches and contain the point. Nothing is cached here, so each query
 * walks the hierarchy again.
 */
#include "engine/ui/UiRaycast.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>

namespace engine {

namespace {

bool receivesTouches(const GameObject& o) {
    auto* image = o.getComponent<Image>();
    auto* text = o.getComponent<Text>();
    // Either graphic is enough: a disabled image beside an enabled text with raycastTarget on
    // still takes the touch.
    bool graphic = (image && image->enabled() && image->raycastTarget()) ||
                   (text && text->enabled() && text->raycastTarget());
    return graphic && CanvasGroup::combinedBlocksRaycasts(o);
}

void collect(const GameObject& o, bool isRoot, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    // The root is exempt because it carries the canvas itself. A nested canvas is cut off with its
    // whole subtree, so its elements are not listed twice.
    if (!isRoot && o.getComponent<Canvas>()) return;
    out.push_back(const_cast<GameObject*>(&o));
    for (const Transform* child : o.transform().children())
        collect(child->gameObject(), false, out);
}

} // namespace

std::vector<Canvas*> canvasesInDrawingOrder() {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Runtime::current().findObjectsOfType<Canvas>())
        if (c->enabled()) canvases.push_back(c);
    // Stable: canvases of equal order keep their creation order, later ones on top.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        bool overlayA = a->renderMode() == RenderMode::ScreenSpaceOverlay;
        bool overlayB = b->renderMode() == RenderMode::ScreenSpaceOverlay;
        // Mode outranks sortingOrder: a camera canvas of order 10 still comes before an overlay of
        // order 0.
        if (overlayA != overlayB) return !overlayA;
        return a->sortingOrder() < b->sortingOrder();
    });
    return canvases;
}

std::vector<GameObject*> elementsInDrawingOrder(const Canvas& canvas) {
    std::vector<GameObject*> out;
    collect(canvas.gameObject(), true, out);
    return out;
}

std::vector<GameObject*> raycastAllUi(Vector2 screen) {
    std::vector<GameObject*> hits;
    for (Canvas* c : canvasesInDrawingOrder())
        for (GameObject* o : elementsInDrawingOrder(*c))
            if (receivesTouches(*o) && rectangleContainsScreenPoint(*o, screen)) hits.push_back(o);
    // Hits gathered as A, B, C become C, B, A, so front() is the last one drawn.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* raycastUi(Vector2 screen) {
    std::vector<GameObject*> hits = raycastAllUi(screen);
    return hits.empty() ? nullptr : hits.front();
}

} // namespace engine
