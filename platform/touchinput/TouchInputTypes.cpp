/*
 * Hands the touch components to an engine registry in a single call; a new touch component needs
 * its own line here.
 */
#include "platform/touchinput/TouchInputTypes.h"

#include "engine/registry/Registry.h"
#include "platform/touchinput/TouchKeyButton.h"
#include "platform/touchinput/TouchLookArea.h"
#include "platform/touchinput/TouchStick.h"

namespace platform {

void registerTouchInputTypes(engine::Registry& r) {
    CRINDLE_COMPONENT(r, TouchStick);
    CRINDLE_COMPONENT(r, TouchLookArea);
    CRINDLE_COMPONENT(r, TouchKeyButton);
}

} // namespace platform
