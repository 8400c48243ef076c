#include "scenario/detail/CoreCommands.h"

namespace scenario::detail {

void registerCoreCommands() {
    // The order here is the order of `crindle run --commands` and of docs/scenarios.md.
    registerSetupCommands();
    registerActingCommands();
    registerInputCommands();
    registerExpectCommands();
    registerScreenCommands();
    registerRenderCommands();
}

} // namespace scenario::detail
