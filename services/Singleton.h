// The service layer's singleton access: a static reference that, while empty, is filled with
// the first live component of the class in the loaded scenes. Main thread only.
#pragma once

#include "engine/runtime/MainThread.h"
#include "engine/runtime/RunStatic.h"
#include "engine/runtime/Runtime.h"

namespace services {

/// The component in `slot`, searching the loaded scenes while it is empty; null when there is
/// none. `keepAcrossLoads` marks a found component's object to survive scene loads.
template <class T> T* findInstance(engine::RunStatic<engine::Ref<T>>& slot, bool keepAcrossLoads) {
    // Every way into the service layer starts here: a handler on another thread must not.
    if (!engine::checkMainThread("a service manager's Instance()")) return nullptr;
    if (!slot.get()) {
        auto* rt = engine::Runtime::currentOrNull();
        T* found = rt ? rt->findObjectOfType<T>() : nullptr;
        if (found) {
            slot = engine::Ref<T>(found);
            if (keepAcrossLoads) rt->dontDestroyOnLoad(found->gameObject());
        }
    }
    return slot.get().get();
}

} // namespace services
