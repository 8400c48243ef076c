// Registers the character customisation components (the styled character, the dress picker
// and texture buttons, the look cards and the video-unlocked dress cards) with the registry.
#pragma once

namespace engine {
class Registry;
}

void registerLooksTypes(engine::Registry& registry);
