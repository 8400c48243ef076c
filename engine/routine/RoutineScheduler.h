// Keeps every running routine and resumes those whose wait is over. Due waits are found in
// timer queues ordered by due time, so a frame never walks the routines that are still waiting.
#pragma once

#include "engine/routine/Routine.h"

#include <cstdint>
#include <queue>
#include <vector>

namespace engine {

class GameObject;
class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine owned by `owner` (started by `starter`) and runs it up to its first wait.
    RoutineHandle start(Routine routine, GameObject* owner, Component* starter);
    void stop(RoutineHandle handle);
    /// Every routine of the object (used when it becomes inactive or is destroyed).
    void stopAllOf(GameObject* owner);
    void stopAllStartedBy(Component* starter);
    void stopAll();
    bool isRunning(RoutineHandle handle) const;

    /// Sets the frame and the clocks that waits armed from now on count from.
    void beginFrame(std::uint64_t frame, double gameTime, double realTime) {
        frame_ = frame;
        gameNow_ = gameTime;
        realNow_ = realTime;
    }
    /// Resumes the routines whose wait, armed in an earlier frame, has fully elapsed.
    void tick();

    std::size_t runningCount() const { return running_; }

private:
    friend struct Routine::TimedWait;
    friend struct Routine::ChildWait;

    struct Slot {
        Routine::Handle handle;
        GameObject* owner = nullptr;
        Component* starter = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t waitSeq = 0;
        std::uint32_t parent = 0; // slot + 1 of the routine waiting for this one, 0 if none
        std::uint32_t child = 0;  // slot + 1 of the routine this one waits for
        bool used = false;
        bool executing = false;
        bool cancelled = false;
    };
    struct Due {
        double time;
        std::uint64_t order;
        std::uint32_t slot;
        std::uint32_t generation;
        std::uint32_t waitSeq;
        bool operator>(const Due& o) const {
            return time != o.time ? time > o.time : order > o.order;
        }
    };
    struct Armed {
        Routine::WaitKind kind;
        std::uint64_t frame;
        Due due;
    };
    using Queue = std::priority_queue<Due, std::vector<Due>, std::greater<Due>>;

    std::uint32_t allocate(Routine::Handle h, GameObject* owner, Component* starter);
    void arm(std::uint32_t slot, Routine::WaitKind kind, double seconds);
    bool startChild(std::uint32_t parentSlot, Routine::Handle child);
    void resume(std::uint32_t slot);
    void finish(std::uint32_t slot);
    void stopSlot(std::uint32_t slot);
    bool current(const Due& d) const;
    void unlinkFromOwner(std::uint32_t slot);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    Queue gameQueue_, realQueue_;
    std::vector<Armed> staged_;
    std::uint64_t order_ = 0;
    double gameNow_ = 0, realNow_ = 0;
    std::uint64_t frame_ = 0;
    std::size_t running_ = 0;
};

} // namespace engine
