#include "engine/animation/detail/AnimationStepper.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/RunStatic.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <map>
#include <vector>

namespace engine::detail {

namespace {

struct Member {
    Ref<Component> component;
    Animates* animates;
};

struct Stepper {
    std::vector<Member> members;
    int hook = 0;
    bool stepping = false;
};

// One per runtime that animates something; main thread only. A runtime's entry goes when the
// runtime shuts down, before its objects (whose onDisable then finds nothing to leave).
std::map<Runtime*, Stepper>& steppers() {
    static std::map<Runtime*, Stepper> all;
    return all;
}

// The runtime being torn down, if any: objects going with it may still switch an animator on,
// and an entry made then would outlive the runtime. Every new runtime starts with none.
RunStatic<const Runtime*> g_closing{nullptr};

void compact(Stepper& s) {
    std::erase_if(s.members, [](const Member& m) { return !m.component; });
}

void step(Runtime& rt) {
    auto it = steppers().find(&rt);
    if (it == steppers().end()) return;
    Stepper& s = it->second;
    s.stepping = true;
    double game = rt.time().deltaTime, real = rt.time().unscaledDeltaTime;
    // Index loop: a clip may switch objects on (joining the list) or off (leaving it); those
    // who join wait for the next frame.
    std::size_t count = s.members.size();
    for (std::size_t i = 0; i < count && i < s.members.size(); ++i) {
        Member m = s.members[i];
        if (m.component) m.animates->stepAnimation(game, real);
    }
    // The map may have changed under a hook that made or tore down runtimes: look again.
    auto again = steppers().find(&rt);
    if (again == steppers().end()) return;
    again->second.stepping = false;
    compact(again->second);
    if (again->second.members.empty() && again->second.hook) {
        rt.removeFrameHook(again->second.hook);
        again->second.hook = 0;
    }
}

} // namespace

void startAnimating(Component& component, Animates& animates) {
    Runtime& rt = component.gameObject().runtime();
    if (g_closing.get() == &rt) return;
    auto [it, made] = steppers().try_emplace(&rt);
    Stepper& s = it->second;
    if (made)
        rt.addShutdownHook([&rt] {
            g_closing = &rt;
            steppers().erase(&rt);
        });
    if (!s.hook) s.hook = rt.addFrameHook(FramePhase::Animate, [&rt] { step(rt); });
    for (auto& m : s.members)
        if (m.component.get() == &component) return;
    s.members.push_back({Ref<Component>(component), &animates});
}

void stopAnimating(Component& component) {
    auto it = steppers().find(&component.gameObject().runtime());
    if (it == steppers().end()) return;
    for (auto& m : it->second.members)
        if (m.component.get() == &component) m.component = nullptr;
    if (!it->second.stepping) compact(it->second);
}

} // namespace engine::detail
