#include "engine/ui/Image.h"

#include "engine/registry/Registry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
} // namespace

// Scene files write the field directly, so the read clamps too.
float Image::fillAmount() const {
    return clamp01(fillAmount_);
}
void Image::setFillAmount(float amount) {
    fillAmount_ = clamp01(amount);
}

void Image::setNativeSize() {
    if (sprite_) size_ = sprite_->size;
}

void Image::reflect(ComponentBuilder<Image>& t) {
    t.field("sprite", &Image::sprite_);
    t.field("fillAmount", &Image::fillAmount_);
    t.field("raycastTarget", &Image::raycastTarget_);
    t.field("color", &Image::color_);
    t.field("size", &Image::size_);
    t.method("SetNativeSize", &Image::setNativeSize);
}

} // namespace engine
