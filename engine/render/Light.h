// Lights: what the front-end lights the scene with. A directional light shines along its
// object's forward axis from infinitely far (a sun through a window) and may cast shadows; a
// point light shines from its object's position in every direction, fading to nothing at its
// range. Headless they are data only.
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Component.h"

#include <vector>

namespace engine {

template <class T> class ComponentBuilder;
class Registry;

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type() const { return type_; }
    void setType(LightType type) { type_ = type; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float intensity() const { return intensity_; }
    void setIntensity(float i) { intensity_ = i; }
    /// Point lights: the distance at which the light has faded to nothing.
    float range() const { return range_; }
    void setRange(float r) { range_ = r; }
    /// Directional lights: whether objects cast shadows from it.
    bool shadows() const { return shadows_; }
    void setShadows(bool s) { shadows_ = s; }

    /// Every enabled light on an active object, in creation order.
    static std::vector<Light*> allLights();

    static void reflect(ComponentBuilder<Light>& t);
    static void reflectEnums(Registry& r);

private:
    LightType type_ = LightType::Directional;
    Color color_{1, 0.96f, 0.88f, 1};
    float intensity_ = 1;
    float range_ = 10;
    bool shadows_ = true;
};

} // namespace engine
