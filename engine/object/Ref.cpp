#include "engine/object/Ref.h"

namespace engine::detail {

namespace {
// Template copies happen on the main thread, one at a time.
CloneContext* g_context = nullptr;
} // namespace

CloneContext* CloneContext::current() {
    return g_context;
}
void CloneContext::setCurrent(CloneContext* context) {
    g_context = context;
}

} // namespace engine::detail
