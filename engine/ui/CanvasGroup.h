// Group transparency: one alpha that the front-end multiplies into every element below the
// group's object.
#pragma once

#include "engine/object/Component.h"

namespace engine {

template <class T> class ComponentBuilder;

class CanvasGroup : public Component {
public:
    /// Always within 0..1, whatever was written.
    float alpha() const;
    void setAlpha(float alpha);

    static void reflect(ComponentBuilder<CanvasGroup>& t);

private:
    float alpha_ = 1;
};

} // namespace engine
