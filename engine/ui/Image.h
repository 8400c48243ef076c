// An interface image: a sprite, a fill amount (for meters), a colour, and whether it receives
// touches. Drawing is the front-end's business; this holds the data.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/object/Component.h"

#include <memory>

namespace engine {

template <class T> class ComponentBuilder;

class Image : public Component {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    /// Always within 0..1, whatever was written.
    float fillAmount() const;
    void setFillAmount(float amount);

    /// Whether touches land on this image (and so on the button it belongs to).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool receives) { raycastTarget_ = receives; }

    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

    /// The image's rectangle size in interface units.
    Vector2 size() const { return size_; }
    void setSize(Vector2 size) { size_ = size; }
    /// Sizes the rectangle to the sprite's own size; without a sprite nothing changes.
    void setNativeSize();

    static void reflect(ComponentBuilder<Image>& t);

private:
    std::shared_ptr<Sprite> sprite_;
    float fillAmount_ = 1;
    bool raycastTarget_ = true;
    Color color_;
    Vector2 size_{100, 100};
};

} // namespace engine
