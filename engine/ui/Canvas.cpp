/*
 * Works out a canvas's scale from the CanvasScaler on its own object and registers its fields and
 * render modes by name. Nothing is cached, so a changed screen size or scaler setting shows in the
 * next scaleFactor() call.
 */
#include "engine/ui/Canvas.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Application.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

float Canvas::scaleFactor() const {
    auto* scaler = gameObject().getComponent<CanvasScaler>();
    if (!scaler) return 1;
    // A ScaleWithScreenSize scaler with reference 800x600 gives 2 on a 1600x1200 screen.
    return scaler->scaleFactorFor({static_cast<float>(Application::screenWidth()),
                                   static_cast<float>(Application::screenHeight())});
}

void Canvas::reflect(ComponentBuilder<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode_);
    t.field("sortingOrder", &Canvas::sortingOrder_);
    t.field("planeDistance", &Canvas::planeDistance_);
    t.field("fieldOfView", &Canvas::fieldOfView_);
}

void Canvas::reflectEnums(Registry& r) {
    r.enumeration<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                             {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}});
}

} // namespace engine
