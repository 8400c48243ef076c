// UTC "now" for the service layer: the runtime's wall clock, so tests and scenario files can set
// the time. Main thread only, like every other game-side call.
#pragma once

#include <chrono>

namespace services {

using TimePoint = std::chrono::system_clock::time_point;

/// The current runtime's wall clock (UTC); the system clock when there is no runtime.
TimePoint utcNow();

/// Seconds (with fraction) from `from` to `to`.
double secondsBetween(TimePoint from, TimePoint to);

} // namespace services
