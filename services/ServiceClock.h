// UTC "now" for the service layer from any thread. The game's wall clock belongs to the main
// thread, so handlers on other threads read the time the main thread sampled last (once a
// frame, before the outside services are pumped, and at every main-thread read).
#pragma once

#include <chrono>

namespace services {

using TimePoint = std::chrono::system_clock::time_point;

/// On the main thread: the runtime's wall clock (UTC). Elsewhere: its last sample.
TimePoint utcNow();
/// Main thread: samples the current runtime's wall clock for the other threads.
void sampleClock();

/// Seconds (with fraction) from `from` to `to`.
double secondsBetween(TimePoint from, TimePoint to);

} // namespace services
