// The sampled wall clock of the service layer.
#include "services/ServiceClock.h"

#include "engine/runtime/Runtime.h"
#include "services/MainThread.h"

#include <atomic>

namespace services {

namespace {
std::atomic<TimePoint>& sample() {
    static std::atomic<TimePoint> t{};
    return t;
}
} // namespace

TimePoint utcNow() {
    if (onMainThread()) {
        if (auto* rt = engine::Runtime::currentOrNull()) {
            TimePoint now = rt->clock().utcNow();
            sample().store(now);
            return now;
        }
    }
    return sample().load();
}

void sampleClock() {
    if (auto* rt = engine::Runtime::currentOrNull()) sample().store(rt->clock().utcNow());
}

double secondsBetween(TimePoint from, TimePoint to) {
    return std::chrono::duration<double>(to - from).count();
}

} // namespace services
