// The service layer's start-up: main thread and per-frame clock sample.
#include "services/ServiceLayer.h"

#include "engine/runtime/Runtime.h"
#include "services/MainThread.h"
#include "services/ServiceClock.h"

namespace services {

void startServiceLayer(engine::Runtime& runtime) {
    static engine::Runtime* started = nullptr;
    if (started == &runtime) return;
    started = &runtime;
    noteMainThread();
    // First in the frame's Begin hooks: handlers running in the outside services' pump read
    // the frame's time.
    runtime.addFrameHook(engine::FramePhase::Begin, [] { sampleClock(); });
    runtime.addShutdownHook([&runtime] {
        if (started == &runtime) started = nullptr;
    });
}

} // namespace services
