// The decorator runs on whatever thread logs (sandbox workers too), so it reads copies of the
// runtime's clocks that the main thread stores at the start of each frame, never the runtime.
#include "scenario/FrameTrace.h"

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

namespace scenario {

namespace {

struct TraceClock {
    std::atomic<std::uint64_t> frame{0};
    std::atomic<double> time{0};
    std::atomic<double> realtime{0};
};

TraceClock& traceClock() {
    static TraceClock clock;
    return clock;
}

void copyClock(const engine::TimeState& t) {
    TraceClock& c = traceClock();
    c.frame.store(t.frameCount, std::memory_order_relaxed);
    c.time.store(t.time, std::memory_order_relaxed);
    c.realtime.store(t.realtime, std::memory_order_relaxed);
}

} // namespace

std::string tracePrefix() {
    TraceClock& c = traceClock();
    char buf[96];
    std::snprintf(buf, sizeof buf, "[f %llu t %.3f r %.3f] ",
                  static_cast<unsigned long long>(c.frame.load(std::memory_order_relaxed)),
                  c.time.load(std::memory_order_relaxed),
                  c.realtime.load(std::memory_order_relaxed));
    return buf;
}

void enableFrameTrace() {
    engine::Log::setStderrLevel(engine::LogLevel::Trace);
    engine::Log::setDecorator(tracePrefix);
}

void traceFrames(engine::Runtime& runtime) {
    copyClock(runtime.time());
    engine::Runtime* rt = &runtime;
    // First Begin hook of the runtime when called right after it is made, so lines logged by
    // later hooks of the frame already carry the frame's numbers.
    runtime.addFrameHook(engine::FramePhase::Begin, [rt] { copyClock(rt->time()); });
}

} // namespace scenario
