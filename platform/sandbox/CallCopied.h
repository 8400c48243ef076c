// How a sandbox calls a handler the service layer gave it: copied while the sandbox's lock is
// held, called after the lock is released. The handler may then call back in (replace the
// events, destroy the ad, load the next one) without a deadlock, and replacing the handler
// meanwhile cannot pull it from under the call.
#pragma once

#include <mutex>
#include <utility>

namespace platform::detail {

template <class Handler, class... Args>
void callCopied(std::mutex& mutex, const Handler& slot, Args&&... args) {
    Handler handler;
    {
        std::lock_guard lock(mutex);
        handler = slot;
    }
    if (handler) handler(std::forward<Args>(args)...);
}

} // namespace platform::detail
