/*
 * Registers the five look components in one call, so a caller needs none of their headers; a
 * further look component needs its own line here.
 */
#include "looks/LooksTypes.h"

#include "engine/registry/Registry.h"
#include "looks/CharacterStyling.h"
#include "looks/ClothesSelection.h"
#include "looks/Set_Texture.h"
#include "looks/VideoUnlockDress.h"
#include "looks/unlockCharcters.h"

void registerLooksTypes(engine::Registry& r) {
    // Character styling.
    CRINDLE_COMPONENT(r, CharacterStyling);
    CRINDLE_COMPONENT(r, ClothesSelection);
    CRINDLE_COMPONENT(r, Set_Texture);
    // Unlocking looks.
    CRINDLE_COMPONENT(r, unlockCharcters);
    CRINDLE_COMPONENT(r, VideoUnlockDress);
}
