#include "game/initialize_sdk.h"

#include "platform/ads/AdTypes.h"
#include "services/CSUtility.h"

// In start, not awake: the hub registers itself when it wakes, and the scene's objects all wake
// before any of them starts.
void initialize_sdk::start() {
    if (CSUtility* hub = CSUtility::Instance())
        hub->initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
}
