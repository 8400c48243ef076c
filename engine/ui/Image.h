// An interface image: a sprite, a colour, whether it receives touches, and for meters a fill:
// a filled image shows only the part of its rectangle its fill amount covers, growing from one
// edge (horizontal, vertical) or sweeping round a corner, an edge's middle or the centre
// (radial 90, 180, 360). Drawing is the front-end's business; this holds the data and answers
// which part is shown. Its rectangle is the object's RectTransform.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/object/Component.h"

#include <memory>

namespace engine {

template <class T> class ComponentBuilder;
class Registry;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Component {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    ImageType type() const { return type_; }
    void setType(ImageType type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial 90: the corner, 0 bottom left, 1 top left, 2 top right, 3 bottom right.
    /// Radial 180 and 360: the edge, 0 bottom, 1 left, 2 top, 3 right (180) or 0 bottom,
    /// 1 right, 2 top, 3 left (360). Out-of-range values count as 0.
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

    /// Always within 0..1, whatever was written.
    float fillAmount() const;
    void setFillAmount(float amount);
    /// Whether the point `uv` of the rectangle (0..1 from the lower-left corner) is shown: always
    /// for a simple image, by the fill for a filled one.
    bool showsPoint(Vector2 uv) const;

    /// Whether touches land on this image (and so on the button it belongs to).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool receives) { raycastTarget_ = receives; }

    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

    /// The size of the image's rectangle as laid out now; an image without a RectTransform (a
    /// bare image some older scenes use) keeps a size of its own.
    Vector2 size() const;
    void setSize(Vector2 size) { size_ = size; }
    /// Sizes the rectangle to the sprite's own size: the anchors close up on their lower corner
    /// so the size is sizeDelta alone (or the bare image's own size is set). Without a sprite
    /// nothing changes.
    void setNativeSize();

    static void reflect(ComponentBuilder<Image>& t);
    static void reflectEnums(Registry& r);

private:
    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool raycastTarget_ = true;
    Color color_;
    Vector2 size_{100, 100}; // used only without a RectTransform
};

} // namespace engine
