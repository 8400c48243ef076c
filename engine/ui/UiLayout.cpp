#include "engine/ui/UiLayout.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Vector2 Placement::toLocal(Vector2 screen) const {
    auto inv = [](float offset, float s) { return s == 0 ? 0.0f : offset / s; };
    return {inv(screen.x - origin.x, scale.x), inv(screen.y - origin.y, scale.y)};
}

Rect Placement::screenRect() const {
    Vector2 a = toScreen(rect.min), b = toScreen(rect.max());
    // A negative scale (a mirrored element) swaps the corners.
    Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    Vector2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return {lo, hi - lo};
}

Canvas* canvasOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) return c;
    return nullptr;
}

std::optional<Placement> placeParentOf(const GameObject& object) {
    if (object.getComponent<Canvas>()) return std::nullopt; // a canvas answers to the screen
    Transform* parent = object.transform().parent();
    if (!parent) return std::nullopt;
    return placeElement(parent->gameObject());
}

std::optional<Placement> placeElement(const GameObject& object) {
    if (const auto* canvas = object.getComponent<Canvas>()) {
        float s = canvas->scaleFactor();
        Vector2 screen{static_cast<float>(Application::screenWidth()),
                       static_cast<float>(Application::screenHeight())};
        Placement p;
        p.canvas = canvas;
        Vector2 size = screen / s;
        p.rect = {size * -0.5f, size};
        p.origin = screen * 0.5f;
        p.scale = {s, s};
        return p;
    }
    std::optional<Placement> parent = placeParentOf(object);
    if (!parent) return std::nullopt;
    const auto* rt = object.getComponent<RectTransform>();
    // A plain object inside a canvas groups elements without a rectangle of its own.
    if (!rt) return parent;
    Placement p = *parent;
    Vector3 scale = object.transform().localScale();
    p.rect = rt->rectIn(parent->rect.size);
    p.origin = parent->toScreen(rt->pivotIn(parent->rect));
    p.scale = {parent->scale.x * scale.x, parent->scale.y * scale.y};
    p.depth = parent->depth + object.transform().localPosition().z;
    return p;
}

bool screenPointToLocalPointInRectangle(const GameObject& element, Vector2 screen, Vector2& local) {
    std::optional<Placement> p = placeElement(element);
    if (!p || p->scale.x == 0 || p->scale.y == 0) return false;
    Vector2 onPlane = screen;
    if (p->canvas->renderMode() == RenderMode::ScreenSpaceCamera && p->depth != 0) {
        // The camera sits in front of the screen's centre at the distance where the canvas
        // plane fills its view. The ray through the screen point meets the element's plane,
        // `depth` canvas units behind the canvas plane, that much further from the centre.
        float halfFov = p->canvas->fieldOfView() * std::numbers::pi_v<float> / 360.0f;
        if (!(halfFov > 0 && halfFov < std::numbers::pi_v<float> / 2)) return false;
        float height = static_cast<float>(Application::screenHeight());
        float eye = height * 0.5f / std::tan(halfFov); // pixels from the camera to the plane
        float behind = p->depth * p->canvas->scaleFactor();
        if (eye + behind <= 0) return false; // the plane is behind the camera
        Vector2 centre{static_cast<float>(Application::screenWidth()) * 0.5f, height * 0.5f};
        onPlane = centre + (screen - centre) * ((eye + behind) / eye);
    }
    local = p->toLocal(onPlane);
    return true;
}

bool rectangleContainsScreenPoint(const GameObject& element, Vector2 screen) {
    Vector2 local;
    if (!screenPointToLocalPointInRectangle(element, screen, local)) return false;
    std::optional<Placement> p = placeElement(element);
    return p && p->rect.contains(local);
}

} // namespace engine
