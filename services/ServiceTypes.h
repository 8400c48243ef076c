// Registers the service layer's component types (and the advertising values their fields use).
#pragma once

namespace engine {
class Registry;
}

/// The hub, the five advertisement managers, the review prompt and rating dialog, the ad test
/// scenes' components and the splash scene's stand-in service start.
void registerServiceTypes(engine::Registry& r);
