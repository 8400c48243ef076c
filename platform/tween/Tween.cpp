/*
 * Turns the public tween calls into work on a TweenSystem. A maker such as moveTo packs its end
 * value into a Vector3 and passes it to the system of the target's runtime, which answers with a
 * handle made of system serial, slot and generation. Setters resolve that handle afresh and write
 * straight into the live tween, or do nothing if it no longer resolves. No value moves here; that
 * happens later, in TweenSystem::step.
 */
#include "platform/tween/Tween.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "platform/tween/detail/TweenSystem.h"

namespace platform::tween {

using detail::Property;
using detail::TweenSystem;

// Retiring a tween raises its slot's generation, so an old handle cannot reach the slot's next
// tween. Both pointers are null together, which lets callers test the tween alone. Use the pointer
// at once: adding or sweeping tweens can move them in memory.
std::pair<detail::TweenSystem*, detail::Tween*> HandleAccess::resolve(const TweenHandle& h) {
    TweenSystem* system = h.system_ ? TweenSystem::find(h.system_) : nullptr;
    detail::Tween* tween = system ? system->get(h.slot_, h.generation_) : nullptr;
    return {tween ? system : nullptr, tween};
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (auto [s, t] = HandleAccess::resolve(*this); t) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    // Refused after the start, because step subtracts the delay from the elapsed time and a change
    // mid-run would make the value jump.
    if (auto [s, t] = HandleAccess::resolve(*this); t && !t->started)
        t->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::setLoops(int count, LoopType type) {
    if (auto [s, t] = HandleAccess::resolve(*this); t) {
        // -3 becomes kEndless, 0 becomes 1 and 3 stays 3; step multiplies the duration by this
        // count.
        t->loops = count < 0 ? kEndless : (count == 0 ? 1 : count);
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::setRealTime(bool realTime) {
    if (auto [s, t] = HandleAccess::resolve(*this); t) t->realTime = realTime;
    return *this;
}

TweenHandle& TweenHandle::onStart(std::function<void()> action) {
    // By the time a tween has started, step has already taken its start action, so a later one
    // would never run.
    if (auto [s, t] = HandleAccess::resolve(*this); t && !t->started)
        s->actionsOf(*t).onStart = std::move(action);
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> action) {
    if (auto [s, t] = HandleAccess::resolve(*this); t)
        s->actionsOf(*t).onComplete = std::move(action);
    return *this;
}

TweenHandle& TweenHandle::setId(std::uint64_t id) {
    if (auto [s, t] = HandleAccess::resolve(*this); t) s->actionsOf(*t).id = id;
    return *this;
}

bool TweenHandle::isActive() const {
    return HandleAccess::resolve(*this).second != nullptr;
}

void TweenHandle::stop() {
    if (auto [s, t] = HandleAccess::resolve(*this); t) s->stop(*t);
}

namespace {

TweenHandle make(engine::Component& target, Property property, engine::Vector3 end,
                 float duration) {
    const engine::GameObject& object = target.gameObject();
    // Null while the runtime shuts down; the empty handle then turns chained setters into no-ops.
    TweenSystem* system = TweenSystem::of(object.runtime());
    return system ? system->add(target, object, property, end, duration) : TweenHandle{};
}

} // namespace

TweenHandle scaleTo(engine::Transform& target, engine::Vector3 end, float duration) {
    return make(target, Property::LocalScale, end, duration);
}

TweenHandle moveTo(engine::Transform& target, engine::Vector3 end, float duration) {
    return make(target, Property::LocalPosition, end, duration);
}

TweenHandle rotateTo(engine::Transform& target, engine::Vector3 end, float duration,
                     RotateMode mode) {
    TweenHandle h = make(target, Property::LocalRotation, end, duration);
    // Still in time, as a new tween is first stepped in a later frame and begin reads the mode
    // only then.
    if (auto [s, t] = HandleAccess::resolve(h); t) t->rotateMode = mode;
    return h;
}

TweenHandle anchorTo(engine::RectTransform& target, engine::Vector2 end, float duration) {
    return make(target, Property::Anchored, {end.x, end.y, 0}, duration);
}

TweenHandle anchorTo3D(engine::RectTransform& target, engine::Vector3 end, float duration) {
    return make(target, Property::Anchored3D, end, duration);
}

TweenHandle fadeTo(engine::CanvasGroup& target, float end, float duration) {
    // Alpha travels in x; y and z stay unused.
    return make(target, Property::Alpha, {end, 0, 0}, duration);
}

int stopTweensOf(const engine::GameObject& object) {
    // Looks up without creating, so a stop request never makes a system.
    TweenSystem* system = TweenSystem::existing(object.runtime());
    return system ? system->stopAllOf(object) : 0;
}

int stopTweensOf(const engine::Component& part) {
    TweenSystem* system = TweenSystem::existing(part.gameObject().runtime());
    return system ? system->stopAllMoving(part) : 0;
}

int stopTweensWithId(std::uint64_t id) {
    // Untagged tweens carry id 0, so letting 0 through would stop all of them.
    TweenSystem* system = id ? TweenSystem::ofCurrent() : nullptr;
    return system ? system->stopAllWithId(id) : 0;
}

int runningTweens() {
    TweenSystem* system = TweenSystem::ofCurrent();
    return system ? system->running() : 0;
}

} // namespace platform::tween
