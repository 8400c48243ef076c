#include "engine/animation/detail/AnimationStepper.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/PerRuntime.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <vector>

namespace engine::detail {

namespace {

struct Member {
    Ref<Component> component;
    Animates* animates;
};

struct Stepper {
    explicit Stepper(Runtime&) {}
    std::vector<Member> members;
    int hook = 0;
    bool stepping = false;
};

// One per runtime that animates something; main thread only. A runtime's stepper goes when the
// runtime shuts down, before its objects (whose onDisable then finds nothing to leave), and
// none is made while it closes.
PerRuntime<Stepper>& steppers() {
    static PerRuntime<Stepper> all;
    return all;
}

void compact(Stepper& s) {
    std::erase_if(s.members, [](const Member& m) { return !m.component; });
}

void step(Runtime& rt) {
    Stepper* s = steppers().find(rt);
    if (!s) return;
    s->stepping = true;
    double game = rt.time().deltaTime, real = rt.time().unscaledDeltaTime;
    // Index loop: a clip may switch objects on (joining the list) or off (leaving it); those
    // who join wait for the next frame.
    std::size_t count = s->members.size();
    for (std::size_t i = 0; i < count && i < s->members.size(); ++i) {
        Member m = s->members[i];
        if (m.component) m.animates->stepAnimation(game, real);
    }
    // A hook may have torn the runtime's stepper down meanwhile: look again.
    s = steppers().find(rt);
    if (!s) return;
    s->stepping = false;
    compact(*s);
    if (s->members.empty() && s->hook) {
        rt.removeFrameHook(s->hook);
        s->hook = 0;
    }
}

} // namespace

void startAnimating(Component& component, Animates& animates) {
    Runtime& rt = component.gameObject().runtime();
    Stepper* s = steppers().of(rt);
    if (!s) return;
    if (!s->hook) s->hook = rt.addFrameHook(FramePhase::Animate, [&rt] { step(rt); });
    for (auto& m : s->members)
        if (m.component.get() == &component) return;
    s->members.push_back({Ref<Component>(component), &animates});
}

void stopAnimating(Component& component) {
    Stepper* s = steppers().find(component.gameObject().runtime());
    if (!s) return;
    for (auto& m : s->members)
        if (m.component.get() == &component) m.component = nullptr;
    if (!s->stepping) compact(*s);
}

} // namespace engine::detail
