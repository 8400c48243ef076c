// The components that take part in one per-frame pass (update, lateUpdate or fixedUpdate).
// Leaving marks the place empty so a running pass is not disturbed; joining appends, so
// newcomers wait for the next pass. Empty places are swept after each pass.
#pragma once

#include "engine/log/Invariant.h"
#include "engine/object/Component.h"

#include <vector>

namespace engine::detail {

class HookList {
public:
    explicit HookList(int which) : which_(which) {}

    void add(Component* c) {
        if (!CRINDLE_INVARIANT(c->passIndex_[which_] < 0,
                               "a component joins a per-frame pass it is in already"))
            return;
        c->passIndex_[which_] = static_cast<int>(items_.size());
        items_.push_back(c);
    }
    void remove(Component* c) {
        int i = c->passIndex_[which_];
        if (i < 0) return;
        if (!CRINDLE_INVARIANT(static_cast<std::size_t>(i) < items_.size() &&
                                   items_[static_cast<std::size_t>(i)] == c,
                               "a component's place in a per-frame pass holds another"))
            return;
        items_[static_cast<std::size_t>(i)] = nullptr;
        c->passIndex_[which_] = -1;
        holes_ = true;
    }

    /// Calls `f` for every member present when the pass began.
    template <class F> void run(F&& f) {
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = items_[i];
            if (c && c->started_ && !c->destroyPending_) f(c);
        }
        if (holes_) sweep();
    }
    std::size_t size() const { return items_.size(); }

private:
    void sweep() {
        std::size_t k = 0;
        for (Component* c : items_) {
            if (!c) continue;
            c->passIndex_[which_] = static_cast<int>(k);
            items_[k++] = c;
        }
        items_.resize(k);
        holes_ = false;
    }

    std::vector<Component*> items_;
    int which_;
    bool holes_ = false;
};

} // namespace engine::detail
