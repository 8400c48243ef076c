// An interface text element: the content shown, its size in interface units and where it sits
// in its rectangle; fonts and line breaking are the front-end's. Like an image it can receive
// touches, so a label on a button passes its taps to the button above it.
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Component.h"

#include <string>

namespace engine {

template <class T> class ComponentBuilder;
class Registry;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor alignment) { alignment_ = alignment; }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool receives) { raycastTarget_ = receives; }

    static void reflect(ComponentBuilder<Text>& t);
    static void reflectEnums(Registry& r);

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool raycastTarget_ = true;
    Color color_{0.196f, 0.196f, 0.196f, 1}; // the usual dark grey of interface text
};

} // namespace engine
