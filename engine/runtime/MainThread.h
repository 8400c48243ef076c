// The game's main thread: the one that created the current Runtime. All game code runs there;
// outside services answer elsewhere and hand their results over through their owners' inboxes.
// The check below catches a game-side call made from another thread.
#pragma once

// On in debug and sanitizer builds, where a wrong-thread call is worth stopping for.
#if !defined(CRINDLE_THREAD_CHECKS)
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CRINDLE_THREAD_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CRINDLE_THREAD_CHECKS 1
#endif
#endif
#endif
#if !defined(CRINDLE_THREAD_CHECKS)
#define CRINDLE_THREAD_CHECKS 0
#endif

namespace engine {

/// The thread check is compiled in.
inline constexpr bool kThreadChecks = CRINDLE_THREAD_CHECKS != 0;

/// True on the thread that created the current runtime, and whenever there is no runtime.
bool onMainThread();

/// What a failed check does; the default prints `operation` to stderr and aborts.
using WrongThreadHandler = void (*)(const char* operation);
/// Replaces the handler (tests record instead of aborting); returns the one before.
WrongThreadHandler setWrongThreadHandler(WrongThreadHandler handler);

namespace detail {
bool checkMainThreadSlow(const char* operation);
}

/// At the entry of a game-side operation: false (after the handler ran) when called off the main
/// thread, and the caller then does nothing. Always true when the checks are compiled out.
inline bool checkMainThread(const char* operation) {
    if constexpr (kThreadChecks) return detail::checkMainThreadSlow(operation);
    (void)operation;
    return true;
}

} // namespace engine
