// An interface text element: the content shown; fonts and layout are the front-end's.
#pragma once

#include "engine/object/Component.h"

#include <string>

namespace engine {

template <class T> class ComponentBuilder;

class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    static void reflect(ComponentBuilder<Text>& t);

private:
    std::string text_;
};

} // namespace engine
