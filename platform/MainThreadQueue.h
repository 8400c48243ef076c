// Work handed from any thread to the main thread: answer handlers post here when a step must run
// on the main thread (the services' continue-on-main-thread); the owner runs it once a frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class MainThreadQueue {
public:
    /// Safe from any thread.
    void post(std::function<void()> work);
    /// Main thread: runs what was posted before this call, in order; work posted meanwhile
    /// waits for the next call (so it runs in a later frame). Returns how many ran.
    std::size_t runPending();
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

} // namespace platform
