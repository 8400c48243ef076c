/*
 * Routes each broken runtime invariant to the installed handler, or to one that logs an error line
 * and aborts when none is set. The handler sits in a single atomic pointer, so tests can swap it
 * without a lock.
 */
#include "engine/log/Invariant.h"

#include "engine/log/Log.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>

namespace engine {

namespace {

std::atomic<InvariantHandler> g_handler{nullptr};

// Keeps messages free of where the tree happened to be built.
const char* fromSourceFolder(const char* file) {
    std::string_view f(file);
    // The last match counts: /home/engine/src/engine/log/Log.cpp becomes engine/log/Log.cpp.
    std::size_t at = f.rfind("engine/");
    return at == std::string_view::npos ? file : file + at;
}

void logAndAbort(const InvariantFailure& f) {
    Log::error(std::string("Runtime invariant broken at ") + f.file + ":" + std::to_string(f.line) +
               ": " + f.what + " (" + f.check + ")");
    std::abort();
}

} // namespace

InvariantHandler setInvariantHandler(InvariantHandler handler) {
    return g_handler.exchange(handler);
}

bool invariantsChecked() {
    return CRINDLE_INVARIANTS != 0;
}

void detail::invariantBroken(const char* check, const char* what, const char* file, int line) {
    InvariantFailure failure{check, what, fromSourceFolder(file), line};
    // Loaded once, so the null test and the call use the same handler even if another thread swaps
    // it.
    InvariantHandler handler = g_handler.load();
    (handler ? handler : logAndAbort)(failure);
}

} // namespace engine
