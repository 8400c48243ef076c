// A second thread for CPU work that a frame splits in two. While the game's thread prepares a
// frame (gathering what to draw, culling it), the driver's rasteriser threads wait for it and
// a core stands idle; the helper takes half of such work there. Only the split work runs on it,
// on data its caller owns and does not touch meanwhile: no game code, nothing shared after.
//
// Implements: one long-lived thread, woken for each split; the caller waits for the helper's
// half spinning a little before it sleeps too.
// Leaves out: queues, more than one helper, tasks outliving the call. Without a thread (the
// system refused one) both halves run one after the other on the caller's.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace frontend {

class HelperThread {
public:
    HelperThread();
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    /// Runs `theirs` on the helper while `mine` runs on the calling thread; returns when both
    /// are done. The two must not write anything the other reads.
    void split(const std::function<void()>& theirs, const std::function<void()>& mine);
    /// Whether a thread of its own runs the other half.
    bool running() const { return thread_.joinable(); }

private:
    /// The longest the caller waits for the helper's half spinning before it sleeps.
    static constexpr std::chrono::milliseconds kSpin{2};

    void loop();

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void()>* task_ = nullptr; // set while the helper has work
    std::atomic<bool> finished_{false};           // its half done, for the caller's spin
    bool quit_ = false;
    std::thread thread_;
};

} // namespace frontend
