// The service layer's wall clock.
#include "services/ServiceClock.h"

#include "engine/runtime/Runtime.h"

namespace services {

// Supplies UTC time points and the signed gap between them: 1500 ms apart gives 1.5, swapped
// arguments give -1.5.
TimePoint utcNow() {
    if (auto* rt = engine::Runtime::currentOrNull()) return rt->clock().utcNow();
    return std::chrono::system_clock::now();
}

double secondsBetween(TimePoint from, TimePoint to) {
    return std::chrono::duration<double>(to - from).count();
}

} // namespace services
