// The main thread's identity, kept in an atomic so any thread may ask.
#include "services/MainThread.h"

#include <atomic>
#include <thread>

namespace services {

namespace {
std::atomic<std::thread::id>& mainId() {
    static std::atomic<std::thread::id> id{};
    return id;
}
} // namespace

bool onMainThread() {
    std::thread::id self = std::this_thread::get_id();
    std::thread::id expected{};
    // Unset: the first asker is the main thread.
    if (mainId().compare_exchange_strong(expected, self)) return true;
    return expected == self;
}

void noteMainThread() {
    mainId().store(std::this_thread::get_id());
}

} // namespace services
