#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

namespace engine {

Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition_.x, anchoredPosition_.y, transform().localPosition().z};
}

void RectTransform::setAnchoredPosition3D(Vector3 position) {
    anchoredPosition_ = {position.x, position.y};
    Vector3 local = transform().localPosition();
    local.z = position.z;
    transform().setLocalPosition(local);
}

void RectTransform::reflect(ComponentBuilder<RectTransform>& t) {
    t.field("anchoredPosition", &RectTransform::anchoredPosition_);
}

} // namespace engine
