// The main-thread check.
#include "engine/runtime/MainThread.h"

#include "engine/runtime/Runtime.h"

#include <string>

namespace engine {

bool onMainThread() {
    Runtime* rt = Runtime::currentOrNull();
    return !rt || rt->isMainThread();
}

namespace detail {

bool checkMainThreadSlow(const char* operation) {
    if (onMainThread()) return true;
    // The text lives until the handler returns; one per thread, since any thread may get here.
    thread_local std::string what;
    what = std::string(operation) +
           " was called from a thread other than the main thread (the one that created the "
           "Runtime); an outside service's handler must push a record into its owner's inbox "
           "and leave the work to the owner's frame step";
    invariantBroken("onMainThread()", what.c_str(), __FILE__, __LINE__);
    return false;
}

} // namespace detail

} // namespace engine
