/*
 * Fills the given registry with the component types of the engine, the platform layer and the
 * game, one registration call per subsystem. It has to run before a scene or scenario file is
 * read, and a new subsystem with component types needs its call added here.
 */
#include "app/RegisterTypes.h"

#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "game/GameTypes.h"
#include "looks/LooksTypes.h"
#include "platform/fpcontroller/FpControllerTypes.h"
#include "platform/touchinput/TouchInputTypes.h"
#include "player/PlayerTypes.h"
#include "presentation/PresentationTypes.h"
#include "services/ServiceTypes.h"

void registerAllTypes(engine::Registry& registry) {
    // The runtime's own types first: the game's components refer to them.
    engine::registerEngineTypes(registry);
    engine::registerPhysicsTypes(registry);
    engine::registerNavigationTypes(registry);
    platform::registerFpControllerTypes(registry);
    platform::registerTouchInputTypes(registry);
    registerServiceTypes(registry);
    registerPresentationTypes(registry);
    registerGameTypes(registry);
    registerPlayerTypes(registry);
    registerLooksTypes(registry);
}
