// The main-thread check.
#include "engine/runtime/MainThread.h"

#include "engine/runtime/Runtime.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

void abortOnWrongThread(const char* operation) {
    std::fprintf(stderr,
                 "engine: %s was called from a thread other than the main thread (the one that "
                 "created the Runtime); an outside service's handler must push a record into its "
                 "owner's inbox and leave the work to the owner's frame step\n",
                 operation);
    std::abort();
}

std::atomic<WrongThreadHandler>& handlerSlot() {
    static std::atomic<WrongThreadHandler> slot{&abortOnWrongThread};
    return slot;
}

} // namespace

bool onMainThread() {
    Runtime* rt = Runtime::currentOrNull();
    return !rt || rt->isMainThread();
}

WrongThreadHandler setWrongThreadHandler(WrongThreadHandler handler) {
    return handlerSlot().exchange(handler ? handler : &abortOnWrongThread);
}

namespace detail {

bool checkMainThreadSlow(const char* operation) {
    if (onMainThread()) return true;
    handlerSlot().load()(operation);
    return false;
}

} // namespace detail

} // namespace engine
