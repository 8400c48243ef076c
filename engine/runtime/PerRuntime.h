// One instance of a runtime-wide helper (the physics world, the tween system, ...) per runtime:
// made on first use and dropped when its runtime starts to close, before the runtime's objects
// go, so nothing of it runs at shutdown. Main thread only, like everything that owns game state.
#pragma once

#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

/// Keep one as a function-local static of the helper's source file. `T` is made with
/// `T(Runtime&)`; a private constructor may befriend `PerRuntime<T>`.
template <class T> class PerRuntime {
public:
    /// The instance of `runtime`, if one was made and the runtime is not closing.
    T* find(const Runtime& runtime) const {
        for (const Slot& s : slots_)
            if (s.runtime == &runtime) return s.value.get();
        return nullptr;
    }

    /// The instance of `runtime`, made on first use. Null while the runtime closes: objects going
    /// with it may still ask (in onDisable, say), and an instance made then would outlive it.
    T* of(Runtime& runtime) {
        if (T* t = find(runtime)) return t;
        if (runtime.isClosing()) return nullptr;
        slots_.push_back({&runtime, std::unique_ptr<T>(new T(runtime))});
        T* made = slots_.back().value.get();
        runtime.addShutdownHook([this, rt = &runtime] { drop(*rt); });
        return made;
    }

    /// The first instance, over every runtime, that `pred` accepts.
    template <class Pred> T* findIf(Pred pred) const {
        for (const Slot& s : slots_)
            if (s.value && pred(*s.value)) return s.value.get();
        return nullptr;
    }

private:
    struct Slot {
        const Runtime* runtime;
        std::unique_ptr<T> value;
    };

    void drop(const Runtime& runtime) {
        auto it = std::find_if(slots_.begin(), slots_.end(),
                               [&](const Slot& s) { return s.runtime == &runtime; });
        if (it == slots_.end()) return;
        // Out of the list first: the instance's destructor may look itself up and find nothing.
        std::unique_ptr<T> gone = std::move(it->value);
        slots_.erase(it);
    }

    std::vector<Slot> slots_;
};

} // namespace engine
