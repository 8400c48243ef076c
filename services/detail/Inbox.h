// The one way across the thread boundary: an outside service's handler pushes a typed record into
// its owner's inbox (it may also call the outside service again, nothing else), and the owner's
// frame step drains the inbox and does the work on the main thread. Owner fields stay plain.
#pragma once

#include "engine/runtime/MainThread.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace services::detail {

template <class Record> class Inbox {
    struct Box {
        std::mutex mutex;
        std::vector<Record> records;
    };

public:
    /// What a handler holds: it reaches the inbox while the owner lives and nothing after.
    class Address {
    public:
        Address() = default;
        /// Queues `record`; false once the owner is gone (the record is dropped).
        bool push(Record record) const {
            auto box = box_.lock();
            if (!box) return false;
            std::lock_guard lock(box->mutex);
            box->records.push_back(std::move(record));
            return true;
        }
        /// The owner still lives: a handler may go on calling the outside service for it.
        bool alive() const { return !box_.expired(); }

    private:
        friend class Inbox;
        explicit Address(std::weak_ptr<Box> box) : box_(std::move(box)) {}
        std::weak_ptr<Box> box_;
    };

    Inbox() = default;
    // A copied owner (a cloned component) starts with an inbox of its own: answers meant for the
    // original must not reach the copy.
    Inbox(const Inbox&) {}
    Inbox& operator=(const Inbox&) { return *this; }

    Address address() const { return Address{box_}; }

    /// Main thread: every record pushed so far, oldest first; later pushes wait for the next call.
    [[nodiscard]] std::vector<Record> drain() {
        std::vector<Record> out;
        if (!engine::checkMainThread("an inbox's drain")) return out;
        std::lock_guard lock(box_->mutex);
        out.swap(box_->records);
        return out;
    }

private:
    std::shared_ptr<Box> box_ = std::make_shared<Box>();
};

} // namespace services::detail
