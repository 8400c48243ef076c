// Checks of states that cannot happen unless the runtime itself is wrong: its hook lists, routine
// slots, handle tables and root lists. A broken one calls the invariant handler (by default an
// error line, then abort), so a test can install its own and see the check fire.
// Compiled in unless CRINDLE_INVARIANTS is 0, which release builds set; there a check costs
// nothing.
#pragma once

#ifndef CRINDLE_INVARIANTS
#define CRINDLE_INVARIANTS 1
#endif

namespace engine {

struct InvariantFailure {
    const char* check; // the condition as written
    const char* what;  // what went wrong, in words
    const char* file;  // from the source folder on ("engine/...")
    int line;
};

/// Called on a broken invariant. When it returns, the runtime carries on as safely as it can.
using InvariantHandler = void (*)(const InvariantFailure&);

/// Installs `handler` (null: the default, which logs and aborts) and returns the one it replaces.
InvariantHandler setInvariantHandler(InvariantHandler handler);
/// Whether this build checks invariants at all.
bool invariantsChecked();

namespace detail {
[[gnu::cold, gnu::noinline]] void invariantBroken(const char* check, const char* what,
                                                  const char* file, int line);
} // namespace detail

} // namespace engine

/// True when `cond` holds; otherwise reports the broken invariant and is false, so the caller
/// can take its safe way out: `if (!CRINDLE_INVARIANT(i < n, "slot out of range")) return;`.
/// Without checks it is true and `cond` is not evaluated.
#if CRINDLE_INVARIANTS
#define CRINDLE_INVARIANT(cond, what)                                                              \
    (static_cast<bool>(cond)                                                                       \
         ? true                                                                                    \
         : (::engine::detail::invariantBroken(#cond, what, __FILE__, __LINE__), false))
#else
#define CRINDLE_INVARIANT(cond, what) (true || static_cast<bool>(cond))
#endif
