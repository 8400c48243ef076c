#include "engine/ui/Text.h"

#include "engine/registry/Registry.h"

namespace engine {

void Text::reflect(ComponentBuilder<Text>& t) {
    t.field("text", &Text::text_);
}

} // namespace engine
