// Registers the presentation components and enumerations with the registry.
#pragma once

namespace engine {
class Registry;
}

void registerPresentationTypes(engine::Registry& registry);
