/*
 * Collects the enabled lights of the current runtime, giving an empty list when there is none, and
 * registers the fields and type names by which data refers to lights.
 */
#include "engine/render/Light.h"

#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"

namespace engine {

std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return out;
    for (Light* l : rt->findObjectsOfType<Light>())
        if (l->enabled()) out.push_back(l);
    return out;
}

void Light::reflect(ComponentBuilder<Light>& t) {
    t.field("type", &Light::type_);
    t.field("color", &Light::color_);
    t.field("intensity", &Light::intensity_);
    t.field("range", &Light::range_);
    t.field("shadows", &Light::shadows_);
}

void Light::reflectEnums(Registry& r) {
    // A value missing from this list is written as its number, not a name.
    r.enumeration<LightType>(
        "LightType", {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
}

} // namespace engine
