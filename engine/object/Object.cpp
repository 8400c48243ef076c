#include "engine/object/Object.h"

#include "engine/log/Invariant.h"

#include <vector>

namespace engine {

namespace {

// Main-thread only, like every game object. Slots are reused; generations never repeat
// for a slot, so a handle to a destroyed thing never comes back to life.
struct HandleTable {
    std::vector<std::uint32_t> generations{0};
    std::vector<std::uint32_t> freeSlots;

    std::uint32_t acquire() {
        if (!freeSlots.empty()) {
            std::uint32_t s = freeSlots.back();
            freeSlots.pop_back();
            return s;
        }
        generations.push_back(1);
        return static_cast<std::uint32_t>(generations.size() - 1);
    }
};

HandleTable& table() {
    static HandleTable t;
    return t;
}

} // namespace

Object::Object() : slot_(table().acquire()), generation_(table().generations[slot_]) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    auto& t = table();
    // A slot whose generation moved on by more than this one's own invalidation was freed (and
    // maybe taken) by someone else: freeing it again would hand one slot to two things.
    if (!CRINDLE_INVARIANT(slot_ < t.generations.size() && t.generations[slot_] - generation_ <= 1,
                           "a handle slot is freed by a thing that no longer holds it"))
        return;
    invalidateHandle();
    t.freeSlots.push_back(slot_);
}

void Object::invalidateHandle() {
    auto& t = table();
    if (t.generations[slot_] == generation_) ++t.generations[slot_];
}

bool detail::handleValid(std::uint32_t slot, std::uint32_t generation) {
    auto& t = table();
    return slot < t.generations.size() && t.generations[slot] == generation;
}

} // namespace engine
