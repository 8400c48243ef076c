/*
 * Fills a registry with the built-in component types, the enumerations their fields use and the
 * Rect record. Each component goes through Registry::add, which creates its entry and then runs
 * the class's own reflect, if it has one, to list fields and methods. Enumerations and records
 * instead fill type information kept per C++ type.
 */
#include "engine/registry/EngineTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/registry/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void registerEngineTypes(Registry& registry) {
    // Enumerations first: the fields below read their values by member name.
    Image::reflectEnums(registry);
    Text::reflectEnums(registry);
    Canvas::reflectEnums(registry);
    CanvasScaler::reflectEnums(registry);
    Light::reflectEnums(registry);
    // The macro turns the class name into the registered name, so renaming a class also changes
    // the name that scene files must use.
    CRINDLE_COMPONENT(registry, Image);
    CRINDLE_COMPONENT(registry, Text);
    CRINDLE_COMPONENT(registry, Button);
    CRINDLE_COMPONENT(registry, RectTransform);
    CRINDLE_COMPONENT(registry, CanvasGroup);
    CRINDLE_COMPONENT(registry, Canvas);
    CRINDLE_COMPONENT(registry, CanvasScaler);
    CRINDLE_COMPONENT(registry, Slider);
    CRINDLE_COMPONENT(registry, BoxCollider2D);
    CRINDLE_COMPONENT(registry, Animation);
    CRINDLE_COMPONENT(registry, AudioSource);

    // Rendering data and animators.
    registry.record<Rect>("Rect").field("min", &Rect::min).field("size", &Rect::size);
    // Registering again clears the members before refilling them, so repeated calls do not pile up
    // duplicates.
    registry.enumeration<AnimatorUpdateMode>("AnimatorUpdateMode",
                                             {{"Normal", AnimatorUpdateMode::Normal},
                                              {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    CRINDLE_COMPONENT(registry, Camera);
    CRINDLE_COMPONENT(registry, Light);
    CRINDLE_COMPONENT(registry, MeshRenderer);
    CRINDLE_COMPONENT(registry, SkinnedMeshRenderer);
    CRINDLE_COMPONENT(registry, Animator);
}

} // namespace engine
