/*
 * Registers the text component's fields and its alignment values with the registry under string
 * names. The strings are independent of the C++ identifiers, so renaming a member leaves its
 * registered name as it was.
 */
#include "engine/ui/Text.h"

#include "engine/registry/Registry.h"

namespace engine {

void Text::reflect(ComponentBuilder<Text>& t) {
    t.field("text", &Text::text_);
    t.field("fontSize", &Text::fontSize_);
    t.field("alignment", &Text::alignment_);
    t.field("raycastTarget", &Text::raycastTarget_);
    t.field("color", &Text::color_);
}

void Text::reflectEnums(Registry& r) {
    // Each name is paired with its enumerator explicitly, so reordering the enumeration doesn't
    // disturb the mapping, but a new alignment needs its own entry to be registered.
    r.enumeration<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                             {"UpperCenter", TextAnchor::UpperCenter},
                                             {"UpperRight", TextAnchor::UpperRight},
                                             {"MiddleLeft", TextAnchor::MiddleLeft},
                                             {"MiddleCenter", TextAnchor::MiddleCenter},
                                             {"MiddleRight", TextAnchor::MiddleRight},
                                             {"LowerLeft", TextAnchor::LowerLeft},
                                             {"LowerCenter", TextAnchor::LowerCenter},
                                             {"LowerRight", TextAnchor::LowerRight}});
}

} // namespace engine
