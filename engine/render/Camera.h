// Cameras: how the front-end looks at the scene, and the projections the game needs headless
// (aim rays through the view, where a world point lands on the screen). Camera space is the
// camera's own: +x right, +y up, +z forward (left-handed, y up). Viewport points run from
// (0, 0) at the bottom left to (1, 1) at the top right of the camera's viewport rectangle;
// screen points are pixels from the bottom left of the screen (Application::screenWidth()).
#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

#include <vector>

namespace engine {

template <class T> class ComponentBuilder;

class Camera : public Component {
public:
    /// Vertical field of view in degrees (perspective cameras).
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void setNearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void setFarClipPlane(float d) { far_ = d; }
    /// Cameras draw in order of depth, lowest first.
    float depth() const { return depth_; }
    void setDepth(float d) { depth_ = d; }
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool o) { orthographic_ = o; }
    /// Half the view's height in world units (orthographic cameras).
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float s) { orthographicSize_ = s; }
    /// The part of the screen the camera draws into, in screen fractions (corner and size).
    Rect rect() const { return rect_; }
    void setRect(Rect r) { rect_ = r; }
    /// What the view is cleared to before anything is drawn (the sky).
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c) { backgroundColor_ = c; }
    /// Distance fog towards the background colour: the fraction of light lost per unit, 0 none.
    float fogDensity() const { return fogDensity_; }
    void setFogDensity(float d) { fogDensity_ = d; }
    /// The viewport rectangle in pixels.
    Rect pixelRect() const;
    /// Width over height of the viewport in pixels.
    float aspect() const;

    /// The ray from the viewport point's place on the near plane: along the line of sight
    /// through it (perspective) or along the camera's forward (orthographic).
    Ray viewportPointToRay(Vector2 viewport) const;
    Ray screenPointToRay(Vector2 screen) const;
    /// (x, y) in viewport fractions or pixels; z is the distance in front of the camera along
    /// its forward axis (negative: behind it).
    Vector3 worldToViewportPoint(Vector3 world) const;
    Vector3 worldToScreenPoint(Vector3 world) const;
    /// The inverses: z is the distance in front of the camera.
    Vector3 viewportToWorldPoint(Vector3 viewport) const;
    Vector3 screenToWorldPoint(Vector3 screen) const;

    /// The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    /// Every enabled camera on an active object, by depth (equal depths in creation order).
    static std::vector<Camera*> allCameras();

    static void reflect(ComponentBuilder<Camera>& t);

private:
    /// The viewport point's place in camera space at distance `z` in front of the camera.
    Vector3 viewportToLocal(Vector2 viewport, float z) const;

    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    float depth_ = 0;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    Rect rect_{{0, 0}, {1, 1}};
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
    float fogDensity_ = 0;
};

} // namespace engine
