/*
 * Converts points between world, camera, viewport and screen space, and finds the enabled cameras
 * of the current runtime. The screen versions rescale by pixelRect() and hand over to the viewport
 * versions. viewportToLocal() and worldToViewportPoint() hold the same projection in opposite
 * directions, so a change to one needs the matching change in the other. Pixel sizes are read from
 * Application on each call, so results follow the current screen size.
 */
#include "engine/render/Camera.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Dividing by 360 halves the angle and converts it to radians in one step: 60 degrees gives
// tan(30°), about 0.577.
float tanHalfFov(float degrees) {
    return std::tan(degrees * std::numbers::pi_v<float> / 360.0f);
}
} // namespace

Rect Camera::pixelRect() const {
    auto w = static_cast<float>(Application::screenWidth());
    auto h = static_cast<float>(Application::screenHeight());
    return {{rect_.min.x * w, rect_.min.y * h}, {rect_.size.x * w, rect_.size.y * h}};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    // A viewport without height counts as square, which avoids a division by zero.
    return p.size.y > 0 ? p.size.x / p.size.y : 1.0f;
}

Vector3 Camera::viewportToLocal(Vector2 viewport, float z) const {
    // A perspective view widens with z, an orthographic one does not. With a 60 degree field of
    // view and z = 10, halfH is about 5.77, so viewport y = 1 lands 5.77 above the axis and y =
    // 0.5 on it.
    float halfH = orthographic_ ? orthographicSize_ : z * tanHalfFov(fieldOfView_);
    float halfW = halfH * aspect();
    return {(viewport.x * 2 - 1) * halfW, (viewport.y * 2 - 1) * halfH, z};
}

Ray Camera::viewportPointToRay(Vector2 viewport) const {
    const Transform& t = transform();
    Vector3 local = viewportToLocal(viewport, near_);
    Ray ray;
    ray.origin = t.position() + t.rotation() * local;
    // The perspective direction is the near-plane point seen from the camera's origin, so it needs
    // a near distance above zero.
    ray.direction = orthographic_ ? t.forward() : (t.rotation() * local).normalized();
    return ray;
}

Ray Camera::screenPointToRay(Vector2 screen) const {
    Rect p = pixelRect();
    return viewportPointToRay({(screen.x - p.min.x) / p.size.x, (screen.y - p.min.y) / p.size.y});
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 local = t.rotation().inverse() * (world - t.position());
    // Behind a perspective camera local.z is negative and so are both half sizes, which mirrors x
    // and y; check the sign of the returned z before using them.
    float halfH = orthographic_ ? orthographicSize_ : local.z * tanHalfFov(fieldOfView_);
    float halfW = halfH * aspect();
    // A point in the camera's own plane has no place on the view; it goes far off to the side.
    if (std::fabs(halfH) < 1e-12f) return {local.x >= 0 ? 1e9f : -1e9f, 0.5f, local.z};
    return {(local.x / halfW + 1) * 0.5f, (local.y / halfH + 1) * 0.5f, local.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    Vector3 v = worldToViewportPoint(world);
    Rect p = pixelRect();
    return {p.min.x + v.x * p.size.x, p.min.y + v.y * p.size.y, v.z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 viewport) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * viewportToLocal({viewport.x, viewport.y}, viewport.z);
}

Vector3 Camera::screenToWorldPoint(Vector3 screen) const {
    Rect p = pixelRect();
    return viewportToWorldPoint(
        {(screen.x - p.min.x) / p.size.x, (screen.y - p.min.y) / p.size.y, screen.z});
}

Camera* Camera::main() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    for (Camera* c : rt->findObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return out;
    for (Camera* c : rt->findObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
    return out;
}

void Camera::reflect(ComponentBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView_);
    t.field("nearClipPlane", &Camera::near_);
    t.field("farClipPlane", &Camera::far_);
    t.field("depth", &Camera::depth_);
    t.field("orthographic", &Camera::orthographic_);
    t.field("orthographicSize", &Camera::orthographicSize_);
    t.field("rect", &Camera::rect_);
    t.field("backgroundColor", &Camera::backgroundColor_);
    t.field("fogDensity", &Camera::fogDensity_);
}

} // namespace engine
