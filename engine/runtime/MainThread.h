// The game's main thread: the one that created the current Runtime. All game code runs there;
// outside services answer elsewhere and hand their results over through their owners' inboxes.
// A game-side call made from another thread is a broken runtime invariant: it goes to the same
// hookable check as the others (engine/log/Invariant.h), compiled in wherever they are.
#pragma once

#include "engine/log/Invariant.h"

namespace engine {

/// True on the thread that created the current runtime, and whenever there is no runtime.
bool onMainThread();

namespace detail {
bool checkMainThreadSlow(const char* operation);
}

/// At the entry of a game-side operation: false (after the invariant handler ran) when called
/// off the main thread, and the caller then does nothing. Always true when checks are compiled
/// out.
inline bool checkMainThread(const char* operation) {
#if CRINDLE_INVARIANTS
    return detail::checkMainThreadSlow(operation);
#else
    (void)operation;
    return true;
#endif
}

} // namespace engine
