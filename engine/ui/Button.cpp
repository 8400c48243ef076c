#include "engine/ui/Button.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/ui/Image.h"

namespace engine {

Image* Button::image() const {
    return gameObject().getComponent<Image>();
}

bool Button::click() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    onClick_.invoke();
    return true;
}

void Button::reflect(ComponentBuilder<Button>& t) {
    t.field("interactable", &Button::interactable_);
    t.field("onClick", &Button::onClick_);
}

} // namespace engine
