// The one worker thread of the sandbox services and the virtual clock it runs on: every answer
// of a sandbox is scheduled here and delivered later, on the worker, never inside the call that
// asked for it.
//
// Implements:
// - a virtual clock advanced by the main thread once a frame (advance(seconds)),
// - three delivery modes: Deterministic (advance waits until the worker has delivered every
//   answer due by then), Background (advance hands the due answers over and returns) and Manual
//   (answers wait until a test delivers them: deliverNext, deliver(id), deliverAll),
// - ordering by due time, then by the order of scheduling,
// - cancelling the answers meant for an object (an ad that was destroyed), traced.
// Leaves out:
// - real-time sleeping: time moves only when advance is called,
// - more than one worker thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

using AnswerId = std::uint64_t;

enum class DeliveryMode {
    /// advance(now) hands the worker everything due by now and waits until it is delivered.
    Deterministic,
    /// advance(now) hands the worker everything due by now and returns at once.
    Background,
    /// Answers wait in the queue until a test delivers them.
    Manual,
};

const char* toString(DeliveryMode mode);
std::optional<DeliveryMode> deliveryModeFromString(std::string_view text);

/// One queued answer, as a test sees it.
struct PendingAnswer {
    AnswerId id = 0;
    double dueAt = 0;    // virtual seconds
    std::string service; // "ads", "consent", "analytics", "remote config", "review"
    std::string what;    // e.g. "interstitial 'unit-1' opened"
};

class AnswerScheduler {
public:
    AnswerScheduler();
    /// Stops the worker; answers still queued are dropped.
    ~AnswerScheduler();
    AnswerScheduler(const AnswerScheduler&) = delete;
    AnswerScheduler& operator=(const AnswerScheduler&) = delete;

    /// Queues `deliver` to run on the worker `delaySeconds` of virtual time from now. `target`
    /// names the object the answer is for (never dereferenced), so cancel() and
    /// waitWhileDelivering() can find it. Safe from any thread, handlers included.
    AnswerId schedule(double delaySeconds, std::string service, std::string what,
                      std::function<void()> deliver, const void* target = nullptr);
    /// The same at an absolute virtual time (clamped to now).
    AnswerId scheduleAt(double dueAt, std::string service, std::string what,
                        std::function<void()> deliver, const void* target = nullptr);
    /// Drops every queued answer for `target`, tracing each; returns how many.
    std::size_t cancel(const void* target);
    /// Returns once no answer for `target` is being delivered (at once on the worker itself).
    void waitWhileDelivering(const void* target);

    /// Main thread, once a frame: moves the virtual clock on by `seconds` and, unless in Manual
    /// mode, hands the worker every answer due by then that was queued before this call
    /// (answers queued by handlers meanwhile wait for the next advance, so zero latencies
    /// cannot spin). Deterministic mode waits until they are delivered.
    void advance(double seconds);
    double now() const;

    void setMode(DeliveryMode mode);
    DeliveryMode mode() const;

    /// Queued answers in delivery order.
    std::vector<PendingAnswer> pending() const;
    /// Delivers the earliest queued answer on the worker and waits for it; false when none.
    bool deliverNext();
    /// Delivers one queued answer by id on the worker and waits for it; false when unknown.
    bool deliver(AnswerId id);
    /// Delivers the answers queued at the time of the call, in order; returns how many.
    /// Answers their handlers queue stay queued.
    std::size_t deliverAll();
    /// Waits until the worker has delivered everything handed to it (Background mode).
    void waitUntilIdle();

    bool onWorkerThread() const;
    std::thread::id workerThreadId() const { return worker_.get_id(); }

    /// Stops the worker after the answer it is delivering; drops the rest. Idempotent.
    void shutdown();

private:
    struct Item {
        AnswerId id = 0;
        double dueAt = 0;
        std::string service;
        std::string what;
        std::function<void()> deliver;
        const void* target = nullptr;
    };
    using Key = std::pair<double, AnswerId>;

    void run();
    bool takeNext(Item& out);   // mutex held
    bool hasHandedWork() const; // mutex held
    bool refuseOnWorker(const char* operation) const;

    mutable std::mutex mutex_;
    std::condition_variable workCv_;
    std::condition_variable doneCv_;
    std::map<Key, Item> items_;
    std::vector<AnswerId> explicit_; // ids a test asked to deliver, in order
    double now_ = 0;
    double handedUpTo_ = -1;   // answers due by this time ...
    AnswerId handedBelow_ = 0; // ... and queued before this id are the worker's to deliver
    AnswerId nextId_ = 1;
    DeliveryMode mode_ = DeliveryMode::Deterministic;
    bool busy_ = false;
    const void* deliveringTarget_ = nullptr;
    bool stop_ = false;
    std::thread worker_; // last: starts after every other member is ready
};

} // namespace platform
