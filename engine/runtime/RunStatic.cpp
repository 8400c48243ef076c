/*
 * Collects the reset callbacks of run-wide statics and calls them in the order they were
 * registered.
 */
#include "engine/runtime/RunStatic.h"

#include <vector>

namespace engine {

namespace {
std::vector<std::function<void()>>& resets() {
    // Built on first use, so statics in other source files can register during their own
    // initialisation.
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

void detail::registerRunStatic(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void resetRunStatics() {
    for (auto& r : resets())
        r();
}

} // namespace engine
