// A canvas: the root of a tree of interface elements, drawn over the screen. An overlay canvas
// is drawn straight onto the screen on top of the 3D view; a camera canvas is drawn by a camera
// on a plane `planeDistance` in front of it, filling the view, so elements with a depth are seen
// in perspective. Canvases are drawn in order of `sortingOrder` (camera canvases first, then
// overlays), later ones on top.
#pragma once

#include "engine/object/Component.h"

namespace engine {

template <class T> class ComponentBuilder;
class Registry;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    RenderMode renderMode() const { return renderMode_; }
    void setRenderMode(RenderMode mode) { renderMode_ = mode; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    float planeDistance() const { return planeDistance_; }
    float fieldOfView() const { return fieldOfView_; }

    /// Screen pixels per canvas unit: its CanvasScaler's factor, 1 without one.
    float scaleFactor() const;

    static void reflect(ComponentBuilder<Canvas>& t);
    static void reflectEnums(Registry& r);

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    // The drawing camera's view, for camera canvases: the plane's distance in front of it and
    // its vertical field of view in degrees. Only their ratio to the screen matters here (the
    // perspective of elements with a depth); the camera's place in the 3D world does not.
    float planeDistance_ = 100;
    float fieldOfView_ = 60;
};

} // namespace engine
