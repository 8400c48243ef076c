// How an outside service's answer handler reaches the component that asked. The handler holds a
// shared link; the component cuts it when it goes away, and a handler that is running meanwhile
// finishes first, so no handler ever touches a destroyed component.
#pragma once

#include <memory>
#include <mutex>

namespace services {

template <class T> class HandlerLink {
public:
    explicit HandlerLink(T* target) : target_(target) {}

    static std::shared_ptr<HandlerLink> make(T* target) {
        return std::make_shared<HandlerLink>(target);
    }

    /// Runs `f(target)` while the target lives; false when the link was cut.
    template <class F> bool with(F&& f) {
        std::lock_guard lock(mutex_);
        if (!target_) return false;
        f(*target_);
        return true;
    }
    /// From now on `with` does nothing; waits for a handler that is inside `with`.
    void cut() {
        std::lock_guard lock(mutex_);
        target_ = nullptr;
    }

private:
    std::mutex mutex_;
    T* target_;
};

} // namespace services
