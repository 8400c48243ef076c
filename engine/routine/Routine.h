// Timed routines: C++20 coroutines that wait game-time seconds, real-time seconds, one frame,
// or another routine. They run on the main thread, driven by the RoutineScheduler.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class RoutineScheduler;

/// Wait this many seconds of game time (stands still while the time scale is 0).
struct WaitSeconds {
    double seconds;
};
/// Wait this many seconds of real time (goes on while the time scale is 0).
struct WaitRealSeconds {
    double seconds;
};
/// Wait until the next frame's routine step.
struct NextFrame {};

/// Names a running routine so it can be stopped; tests false when nothing was started.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { GameTime, RealTime, Frame };

    struct TimedWait {
        promise_type* promise;
        WaitKind kind;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) const;
        void await_resume() const noexcept {}
    };

    /// `co_await childRoutine()`: runs the child as part of this routine and resumes when it ends.
    struct ChildWait {
        promise_type* promise;
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle) const;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();

        TimedWait await_transform(WaitSeconds w) { return {this, WaitKind::GameTime, w.seconds}; }
        TimedWait await_transform(WaitRealSeconds w) {
            return {this, WaitKind::RealTime, w.seconds};
        }
        TimedWait await_transform(NextFrame) { return {this, WaitKind::Frame, 0}; }
        ChildWait await_transform(Routine&& child) { return {this, child.release()}; }
    };

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine frame over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

} // namespace engine
