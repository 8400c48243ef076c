// Identity of everything a weak handle can point at (objects and components): a slot in a
// handle table whose generation changes when the thing is destroyed, so old handles test false.
#pragma once

#include <cstdint>

namespace engine {

class Object {
public:
    Object();
    /// A copy is a new thing with a handle of its own.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint32_t handleSlot() const { return slot_; }
    std::uint32_t handleGeneration() const { return generation_; }

protected:
    /// From now on every Ref to this tests as absent.
    void invalidateHandle();

private:
    std::uint32_t slot_;
    std::uint32_t generation_;
};

namespace detail {
bool handleValid(std::uint32_t slot, std::uint32_t generation);
} // namespace detail

} // namespace engine
