// Weak handles: Ref<T> points at an object or component and tests false once it is destroyed.
#pragma once

#include "engine/object/Object.h"

#include <cstdint>
#include <type_traits>

namespace engine {

namespace detail {

class RefBase;

/// While a template is being copied, every handle copied is noted here so that handles
/// into the template can be re-pointed at the copy afterwards.
class CloneContext {
public:
    static CloneContext* current();
    virtual void track(RefBase* ref) = 0;

protected:
    static void setCurrent(CloneContext* context);
    virtual ~CloneContext() = default;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* target) { assign(target); }
    RefBase(const RefBase& o) : target_(o.target_), slot_(o.slot_), generation_(o.generation_) {
        if (auto* c = CloneContext::current()) c->track(this);
    }
    RefBase& operator=(const RefBase& o) {
        target_ = o.target_;
        slot_ = o.slot_;
        generation_ = o.generation_;
        return *this;
    }

    /// The target if it is still alive, else null.
    Object* object() const {
        return target_ && handleValid(slot_, generation_) ? target_ : nullptr;
    }
    void assign(Object* target) {
        target_ = target;
        slot_ = target ? target->handleSlot() : 0;
        generation_ = target ? target->handleGeneration() : 0;
    }

private:
    Object* target_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace detail

template <class T> class Ref : public detail::RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    Ref(T& target) : RefBase(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
        : RefBase(static_cast<T*>(o.get())) {
        if (auto* c = detail::CloneContext::current()) c->track(this);
    }

    T* get() const {
        Object* o = object();
        return o ? static_cast<T*>(o) : nullptr;
    }
    explicit operator bool() const { return object() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
};

} // namespace engine
