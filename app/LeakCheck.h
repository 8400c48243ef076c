// Under the address sanitizer, the leak check is made once the work is done, before the
// process's exit handlers run. The GL driver stops its worker threads in those handlers, and
// the sanitizer's own check at exit can meet a thread halfway out and fail by itself (its
// tracer crashes), leaks or none. Elsewhere this does nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define CRINDLE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRINDLE_LEAK_CHECK 1
#endif
#endif

#ifdef CRINDLE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace app {

/// Reports leaks now (and fails the process if there are any, as at exit); the check at exit
/// is then not made again.
inline void checkLeaksBeforeExit() {
#ifdef CRINDLE_LEAK_CHECK
    __lsan_do_leak_check();
#endif
}

} // namespace app
