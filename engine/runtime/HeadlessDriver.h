// Runs a runtime's frames from a virtual clock: a fixed real step per frame (1/60 s unless
// set), so headless runs are deterministic and as fast as the machine allows.
#pragma once

#include "engine/runtime/Runtime.h"

#include <cmath>

namespace engine {

class HeadlessDriver {
public:
    explicit HeadlessDriver(Runtime& runtime, double step = 1.0 / 60.0)
        : runtime_(runtime), step_(step) {}

    double step() const { return step_; }
    void setStep(double step) {
        if (step > 0) step_ = step;
    }

    void runFrames(long frames) {
        for (long i = 0; i < frames; ++i)
            runtime_.frame(step_);
    }
    /// Enough frames for `seconds` of real time to pass.
    void runSeconds(double seconds) {
        runFrames(static_cast<long>(std::ceil(seconds / step_ - 1e-9)));
    }

private:
    Runtime& runtime_;
    double step_;
};

} // namespace engine
