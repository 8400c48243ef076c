// The queue of work for the main thread.
#include "platform/MainThreadQueue.h"

#include "engine/log/Log.h"

#include <exception>
#include <string>

namespace platform {

void MainThreadQueue::post(std::function<void()> work) {
    // An empty function is dropped here, because calling it later would throw.
    if (!work) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

std::size_t MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the batch under the lock and running it after release lets posted work call post
        // without deadlocking.
        batch.swap(queue_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            // A std::exception from one item is logged; the rest still run, and the item still
            // counts in the result.
            engine::Log::error(std::string("main-thread queue: posted work threw: ") + e.what());
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace platform
