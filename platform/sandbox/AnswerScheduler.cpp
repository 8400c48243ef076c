// The sandbox worker: a queue ordered by (due time, scheduling order) and one thread that runs
// the answers handed to it, with no lock of ours held while an answer runs.
#include "platform/sandbox/AnswerScheduler.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace platform {

const char* toString(DeliveryMode mode) {
    switch (mode) {
    case DeliveryMode::Deterministic:
        return "Deterministic";
    case DeliveryMode::Background:
        return "Background";
    case DeliveryMode::Manual:
        return "Manual";
    }
    return "?";
}

// Matches the exact names toString gives, so the two cannot drift apart; a new mode must also join
// this list.
std::optional<DeliveryMode> deliveryModeFromString(std::string_view text) {
    for (auto mode : {DeliveryMode::Deterministic, DeliveryMode::Background, DeliveryMode::Manual})
        if (text == toString(mode)) return mode;
    return std::nullopt;
}

AnswerScheduler::AnswerScheduler() {
    // Started in the constructor's body, when every member already exists, because run() uses the
    // mutex and the queue at once.
    worker_ = std::thread([this] { run(); });
}

AnswerScheduler::~AnswerScheduler() {
    shutdown();
}

void AnswerScheduler::shutdown() {
    {
        std::lock_guard lock(mutex_);
        // Repeated calls end here once the thread is joined. After a shutdown made on the worker
        // itself the thread is still joinable, so a later call goes on and joins it.
        if (stop_ && !worker_.joinable()) return;
        stop_ = true;
    }
    workCv_.notify_all();
    doneCv_.notify_all();
    // A thread cannot join itself, so a shutdown from a handler only sets the flag, and run() ends
    // after that handler returns.
    if (worker_.joinable() && !onWorkerThread()) worker_.join();
    // Destroy the dropped answers outside the lock: their captures may call back in.
    std::map<Key, Item> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(items_);
        explicit_.clear();
    }
}

AnswerId AnswerScheduler::schedule(double delaySeconds, std::string service, std::string what,
                                   std::function<void()> deliver, const void* target) {
    if (!(delaySeconds >= 0)) delaySeconds = 0; // negative or NaN latencies answer "now"
    double due;
    {
        std::lock_guard lock(mutex_);
        // With the clock at 10 and a delay of 0.5 the answer is due at 10.5. The lock is released
        // before scheduleAt takes it again; if the clock has moved past the due time by then,
        // scheduleAt raises it.
        due = now_ + delaySeconds;
    }
    return scheduleAt(due, std::move(service), std::move(what), std::move(deliver), target);
}

AnswerId AnswerScheduler::scheduleAt(double dueAt, std::string service, std::string what,
                                     std::function<void()> deliver, const void* target) {
    AnswerId id;
    {
        std::lock_guard lock(mutex_);
        if (stop_) {
            id = 0;
        } else {
            id = nextId_++;
            // Written as a negation so that NaN is caught too: a NaN key would break the ordering
            // of the map.
            if (!(dueAt >= now_)) dueAt = now_;
            Item item{id, dueAt, std::move(service), std::move(what), std::move(deliver), target};
            // The id in the key keeps answers with equal due times apart and in scheduling order.
            items_.emplace(Key{dueAt, id}, std::move(item));
        }
    }
    // The text is still intact here, since it is moved from only when the answer was queued.
    if (id == 0) engine::Log::trace("sandbox: dropped '" + what + "': the sandboxes are shut down");
    return id;
}

// Drops the target's queued answers. One already running has left the queue and is not affected;
// waitWhileDelivering waits for that one. The dropped captures are destroyed on return, after the
// lock is released.
std::size_t AnswerScheduler::cancel(const void* target) {
    if (target == nullptr) return 0;
    std::vector<Item> dropped;
    {
        std::lock_guard lock(mutex_);
        for (auto it = items_.begin(); it != items_.end();) {
            if (it->second.target == target) {
                dropped.push_back(std::move(it->second));
                it = items_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // A test waiting in deliver(id) for one of these must not wait for ever.
    doneCv_.notify_all();
    for (auto& item : dropped)
        engine::Log::trace("sandbox: dropped " + item.service + " answer '" + item.what +
                           "': its ad was destroyed or released");
    return dropped.size();
}

void AnswerScheduler::waitWhileDelivering(const void* target) {
    // Null is what deliveringTarget_ holds between answers, so waiting on it could block while
    // idle; on the worker the wait would be for the caller itself.
    if (target == nullptr || onWorkerThread()) return;
    std::unique_lock lock(mutex_);
    doneCv_.wait(lock, [&] { return deliveringTarget_ != target || stop_; });
}

// Guards the operations that may wait for the worker: called from a handler, they would wait for
// that same handler to finish.
bool AnswerScheduler::refuseOnWorker(const char* operation) const {
    if (!onWorkerThread()) return false;
    engine::Log::error(std::string("sandbox: ") + operation +
                       " was called from an answer handler on the sandbox worker; call it from "
                       "the main thread (a handler only stores flags and values)");
    return true;
}

void AnswerScheduler::advance(double seconds) {
    if (refuseOnWorker("advance")) return;
    // NaN fails the comparison and is refused as well; an infinite step would leave the clock
    // unable to order anything after it.
    if (!(seconds >= 0) || std::isinf(seconds)) {
        engine::Log::error("sandbox: advance(" + std::to_string(seconds) +
                           ") ignored; pass the frame's real step in seconds (0 or more)");
        return;
    }
    std::unique_lock lock(mutex_);
    now_ += seconds;
    // In Manual mode the clock moves but nothing is handed over.
    if (mode_ == DeliveryMode::Manual) return;
    handedUpTo_ = now_;
    // Only ids given out so far are handed over. If handedBelow_ is 5 and a handler schedules
    // answer 5 with no delay, it waits for the next advance, so this wait cannot be prolonged by
    // answers that schedule more answers.
    handedBelow_ = nextId_;
    workCv_.notify_all();
    if (mode_ == DeliveryMode::Deterministic)
        doneCv_.wait(lock, [&] { return stop_ || (!hasHandedWork() && !busy_); });
}

double AnswerScheduler::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void AnswerScheduler::setMode(DeliveryMode mode) {
    if (refuseOnWorker("setMode")) return;
    std::unique_lock lock(mutex_);
    mode_ = mode;
    if (mode == DeliveryMode::Manual) {
        // Take back what was handed over but not yet delivered; the test decides from now on.
        handedUpTo_ = -1;
        doneCv_.wait(lock, [&] { return stop_ || !busy_; });
    }
}

DeliveryMode AnswerScheduler::mode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

std::vector<PendingAnswer> AnswerScheduler::pending() const {
    std::lock_guard lock(mutex_);
    std::vector<PendingAnswer> out;
    out.reserve(items_.size());
    for (auto& [key, item] : items_)
        out.push_back({item.id, item.dueAt, item.service, item.what});
    return out;
}

// Picks the earliest answer even if it is not due yet. The lock is released first because deliver
// takes it itself; an answer cancelled in between makes deliver return false.
bool AnswerScheduler::deliverNext() {
    AnswerId id;
    {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return false;
        id = items_.begin()->second.id;
    }
    return deliver(id);
}

bool AnswerScheduler::deliver(AnswerId id) {
    if (refuseOnWorker("deliver")) return false;
    std::unique_lock lock(mutex_);
    auto queued = [&] {
        return std::any_of(items_.begin(), items_.end(),
                           [&](auto& entry) { return entry.second.id == id; });
    };
    if (stop_ || !queued()) return false;
    explicit_.push_back(id);
    workCv_.notify_all();
    // Done when the worker has taken it (or it was cancelled) and finished running it.
    doneCv_.wait(lock, [&] {
        return stop_ ||
               (std::find(explicit_.begin(), explicit_.end(), id) == explicit_.end() && !busy_);
    });
    return true;
}

// Works from a snapshot of the ids, so answers scheduled by the handlers stay queued, and those
// cancelled on the way are not counted.
std::size_t AnswerScheduler::deliverAll() {
    std::vector<AnswerId> ids;
    {
        std::lock_guard lock(mutex_);
        for (auto& [key, item] : items_)
            ids.push_back(item.id);
    }
    std::size_t delivered = 0;
    for (auto id : ids)
        if (deliver(id)) ++delivered;
    return delivered;
}

// Answers not yet handed over do not count as work here, so a queue holding only future ones is
// idle.
void AnswerScheduler::waitUntilIdle() {
    if (refuseOnWorker("waitUntilIdle")) return;
    std::unique_lock lock(mutex_);
    doneCv_.wait(lock, [&] { return stop_ || (!hasHandedWork() && explicit_.empty() && !busy_); });
}

bool AnswerScheduler::onWorkerThread() const {
    return std::this_thread::get_id() == worker_.get_id();
}

// Needs the lock held. With handedUpTo_ 2 and handedBelow_ 5, an answer due at 1.5 with id 7 is
// passed over, while one due at 2 with id 4 counts.
bool AnswerScheduler::hasHandedWork() const {
    for (auto& [key, item] : items_) {
        if (item.dueAt > handedUpTo_) return false; // ordered by due time: nothing later is due
        if (item.id < handedBelow_) return true;
    }
    return false;
}

// Called with the lock held. Explicit requests come first, in the order asked and whatever their
// due time or the mode; then the earliest handed-over answer, by the same two limits as
// hasHandedWork.
bool AnswerScheduler::takeNext(Item& out) {
    while (!explicit_.empty()) {
        AnswerId id = explicit_.front();
        auto it = std::find_if(items_.begin(), items_.end(),
                               [&](auto& entry) { return entry.second.id == id; });
        if (it == items_.end()) {
            explicit_.erase(explicit_.begin()); // cancelled meanwhile
            continue;
        }
        out = std::move(it->second);
        items_.erase(it);
        explicit_.erase(explicit_.begin());
        return true;
    }
    if (mode_ == DeliveryMode::Manual) return false;
    for (auto it = items_.begin(); it != items_.end() && it->second.dueAt <= handedUpTo_; ++it) {
        if (it->second.id < handedBelow_) {
            out = std::move(it->second);
            items_.erase(it);
            return true;
        }
    }
    return false;
}

void AnswerScheduler::run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        Item item;
        if (!takeNext(item)) {
            doneCv_.notify_all();
            // The lock is held from takeNext until the wait begins, so no notification is lost
            // between them; a spurious wake just looks again.
            workCv_.wait(lock);
            continue;
        }
        // Set before the lock is released, so a waiter never sees the answer gone from the queue
        // but not yet marked as running.
        busy_ = true;
        deliveringTarget_ = item.target;
        lock.unlock();
        // The answer runs with no lock of ours held: handlers may call back into the sandboxes.
        try {
            engine::Log::trace("sandbox: " + item.service + ": " + item.what);
            item.deliver();
        } catch (const std::exception& e) {
            engine::Log::error("sandbox: a handler of " + item.service + " answer '" + item.what +
                               "' threw: " + e.what());
        } catch (...) {
            engine::Log::error("sandbox: a handler of " + item.service + " answer '" + item.what +
                               "' threw");
        }
        // Doing this before busy_ is cleared means that whoever waited for the answer finds its
        // captures already destroyed.
        item = Item{}; // release its captures before taking the lock again
        lock.lock();
        busy_ = false;
        deliveringTarget_ = nullptr;
        doneCv_.notify_all();
    }
    doneCv_.notify_all();
}

} // namespace platform
