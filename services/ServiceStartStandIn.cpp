// The splash scene's stand-in service start.
#include "services/ServiceStartStandIn.h"

#include "services/CSUtility.h"

void ServiceStartStandIn::start() {
    if (auto* hub = CSUtility::Instance())
        hub->initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
}
