/*
 * Runs coroutines in reusable slots, each up to its next wait. A wait suspends the routine through
 * arm(), which stages it; a later tick() queues it and resumes the routine once it is due, and
 * finish() frees the slot and deals with the parent and child. Queued waits are not removed when a
 * routine stops: generation and waitSeq expose them as stale. beginFrame() has to set the frame
 * and clocks before tick(), which compares staged and queued waits with them.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/log/Invariant.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cassert>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing recovers the exception's type. As nothing leaves this function, the coroutine
        // goes on to its final suspend, so resume() sees it done and a waiting parent continues as
        // after a normal end.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::error("A routine stopped on an unknown exception");
    }
}

void Routine::TimedWait::await_suspend(Handle) const {
    promise->scheduler->arm(promise->slot, kind, seconds);
}

bool Routine::ChildWait::await_suspend(Handle) const {
    // False lets the parent continue without suspending; true leaves it suspended until finish()
    // resumes it.
    return promise->scheduler->startChild(promise->slot, child);
}

RoutineScheduler::~RoutineScheduler() {
    stopAll();
}

std::uint32_t RoutineScheduler::allocate(Routine::Handle h, GameObject* owner, Component* starter) {
    std::uint32_t s;
    if (!freeSlots_.empty()) {
        s = freeSlots_.back();
        freeSlots_.pop_back();
        CRINDLE_INVARIANT(!slots_[s].used, "a routine slot on the free list is in use");
    } else {
        s = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // generation and waitSeq keep their values from the slot's last use; resetting them would let
    // old handles and queued waits match the new routine.
    Slot& slot = slots_[s];
    slot.handle = h;
    slot.owner = owner;
    slot.starter = starter;
    slot.used = true;
    slot.executing = false;
    slot.cancelled = false;
    slot.parent = slot.child = 0;
    // Must be set before the first resume, because the awaiters reach the scheduler and slot
    // through the promise.
    h.promise().scheduler = this;
    h.promise().slot = s;
    if (owner) owner->routines_.push_back(s);
    ++running_;
    return s;
}

RoutineHandle RoutineScheduler::start(Routine routine, GameObject* owner, Component* starter) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    std::uint32_t s = allocate(h, owner, starter);
    // Taken before resume(), which may finish the routine and advance the slot's generation.
    RoutineHandle handle{s, slots_[s].generation};
    resume(s);
    // It may have ended within its first segment; the handle then simply tests as not running.
    return handle;
}

bool RoutineScheduler::startChild(std::uint32_t parentSlot, Routine::Handle child) {
    if (!child) return false;
    Slot& parent = slots_[parentSlot];
    std::uint32_t c = allocate(child, parent.owner, parent.starter);
    // allocate may have grown slots_: look the parent up again.
    slots_[c].parent = parentSlot + 1;
    // Both links must stand before the child runs, since it may finish at once and finish()
    // follows them.
    slots_[parentSlot].child = c + 1;
    std::uint32_t childGen = slots_[c].generation;
    resume(c);
    // The child ended (or was stopped) within its first segment: the parent goes straight on.
    bool childAlive = slots_[c].used && slots_[c].generation == childGen;
    if (!childAlive) {
        slots_[parentSlot].child = 0;
        return false;
    }
    return true;
}

void RoutineScheduler::arm(std::uint32_t slot, Routine::WaitKind kind, double seconds) {
    if (!CRINDLE_INVARIANT(slot < slots_.size() && slots_[slot].used,
                           "a wait is armed for a routine slot that holds no routine"))
        return;
    Slot& s = slots_[slot];
    // Makes any earlier wait of this routine stale.
    ++s.waitSeq;
    double base = kind == Routine::WaitKind::RealTime ? realNow_ : gameNow_;
    // Negative waits count as 0, and order_ makes equal due times resume in arming order. Armed at
    // game time 2.0 for 0.5 seconds, the wait is due at 2.5.
    Due due{base + std::max(0.0, seconds), order_++, slot, s.generation, s.waitSeq};
    staged_.push_back({kind, frame_, due});
}

bool RoutineScheduler::current(const Due& d) const {
    const Slot& s = slots_[d.slot];
    return s.used && s.generation == d.generation && s.waitSeq == d.waitSeq && !s.cancelled;
}

void RoutineScheduler::resume(std::uint32_t slot) {
    if (!CRINDLE_INVARIANT(slot < slots_.size() && slots_[slot].used && !slots_[slot].executing,
                           "a routine slot is resumed while it holds no routine or is running"))
        return;
    Slot& s = slots_[slot];
    Routine::Handle h = s.handle;
    s.executing = true;
    h.resume();
    Slot& after = slots_[slot]; // slots_ may have grown while it ran
    after.executing = false;
    // While executing is set, stopSlot() only marks the routine, so the slot still holds it here
    // and a stop requested during the run takes effect now.
    if (h.done() || after.cancelled) finish(slot);
}

void RoutineScheduler::unlinkFromOwner(std::uint32_t slot) {
    GameObject* owner = slots_[slot].owner;
    if (!owner) return;
    auto& list = owner->routines_;
    auto it = std::find(list.begin(), list.end(), slot);
    if (CRINDLE_INVARIANT(it != list.end(), "a routine is missing from its object's list")) {
        *it = list.back();
        list.pop_back();
    }
}

void RoutineScheduler::finish(std::uint32_t slot) {
    Slot& s = slots_[slot];
    if (!s.used) return;
    // Copied out first, because the slot can be reused as soon as other routines run below.
    std::uint32_t parent = s.parent;
    std::uint32_t child = s.child;
    bool cancelled = s.cancelled;
    // Reads and edits the owner's list, so the owner must still be alive whenever one of its
    // routines ends.
    unlinkFromOwner(slot);
    s.handle.destroy();
    s.handle = {};
    s.used = false;
    s.owner = nullptr;
    s.starter = nullptr;
    ++s.generation;
    // Generation 0 means "nothing started" in a handle, so the counter wraps from its maximum to
    // 1.
    if (s.generation == 0) s.generation = 1;
    freeSlots_.push_back(slot);
    if (CRINDLE_INVARIANT(running_ > 0, "more routines finish than were started")) --running_;
    // Stopping a parent stops the child it waits for. The child's own finish() then finds this
    // slot unused and does not come back to it.
    if (child) stopSlot(child - 1);
    if (parent) {
        Slot& p = slots_[parent - 1];
        // The child link must match too, as the parent's slot may have passed to another routine.
        // A parent that is still executing is inside startChild() and continues when that returns
        // false, so it is not resumed here.
        if (p.used && p.child == slot + 1) {
            p.child = 0;
            // A finished child hands control back to its parent; a stopped one takes it along.
            if (cancelled)
                stopSlot(parent - 1);
            else if (!p.executing)
                resume(parent - 1);
        }
    }
}

void RoutineScheduler::stopSlot(std::uint32_t slot) {
    Slot& s = slots_[slot];
    if (!s.used || s.cancelled) return;
    // Set before finish(), which passes the stop on to the parent, and it also makes a repeated
    // stop do nothing.
    s.cancelled = true;
    // A routine that is executing right now is ended as soon as it suspends.
    if (!s.executing) finish(slot);
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (!handle || handle.slot >= slots_.size()) return;
    Slot& s = slots_[handle.slot];
    if (!s.used || s.generation != handle.generation) return;
    stopSlot(handle.slot);
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    if (!handle || handle.slot >= slots_.size()) return false;
    const Slot& s = slots_[handle.slot];
    // A routine that was stopped but is still executing already counts as not running.
    return s.used && s.generation == handle.generation && !s.cancelled;
}

void RoutineScheduler::stopAllOf(GameObject* owner) {
    if (!owner || owner->routines_.empty()) return;
    // A copy, because finish() edits the owner's list. Each slot is checked again since stopping
    // one routine can also end its parent or child from the same list.
    std::vector<std::uint32_t> list = owner->routines_;
    for (std::uint32_t s : list)
        if (slots_[s].used && slots_[s].owner == owner) stopSlot(s);
}

void RoutineScheduler::stopAllStartedBy(Component* starter) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used && slots_[i].starter == starter) stopSlot(i);
}

void RoutineScheduler::stopAll() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used) stopSlot(i);
}

void RoutineScheduler::tick() {
    // Only waits armed in earlier frames are considered; anything armed this frame (during the
    // updates, or by a routine resumed below) stays staged for the next frame.
    std::vector<Due> frameWaits;
    std::size_t keep = 0;
    for (auto& a : staged_) {
        // A wait armed in frame 7 is kept by frame 7's tick and taken up by frame 8's, even if it
        // was for 0 seconds.
        if (a.frame >= frame_) {
            staged_[keep++] = a;
            continue;
        }
        switch (a.kind) {
        case Routine::WaitKind::GameTime:
            gameQueue_.push(a.due);
            break;
        case Routine::WaitKind::RealTime:
            realQueue_.push(a.due);
            break;
        case Routine::WaitKind::Frame:
            frameWaits.push_back(a.due);
            break;
        }
    }
    // Must come before any resume: routines resumed below append their new waits to staged_, and a
    // later cut would drop them.
    staged_.resize(keep);
    // One-frame waits first, in the order they were armed; then each queue in due order.
    for (const Due& d : frameWaits)
        if (current(d)) resume(d.slot);
    auto drain = [this](Queue& q, double now) {
        // This ends even if routines keep waiting 0 seconds, because new waits go to staged_ and
        // not to this queue.
        while (!q.empty() && q.top().time <= now + kTimeEpsilon) {
            Due d = q.top();
            q.pop();
            if (current(d)) resume(d.slot);
        }
    };
    drain(gameQueue_, gameNow_);
    drain(realQueue_, realNow_);
}

} // namespace engine
