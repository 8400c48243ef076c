#include "platform/tween/detail/TweenSystem.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/PerRuntime.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace platform::tween::detail {

namespace {

// One system per live runtime (tests nest runtimes now and then); main thread only.
engine::PerRuntime<TweenSystem>& systems() {
    static engine::PerRuntime<TweenSystem> all;
    return all;
}
std::uint64_t g_nextSerial = 1;

engine::Vector3 lerp3(engine::Vector3 a, engine::Vector3 b, float s) {
    return a + (b - a) * s;
}

// The way from `from` to `to` in (-180, 180] degrees.
float shortestTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

std::string formatSeconds(float s) {
    std::string text = std::to_string(s);
    while (text.size() > 1 && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

} // namespace

TweenSystem* TweenSystem::existing(engine::Runtime& runtime) {
    return systems().find(runtime);
}

TweenSystem* TweenSystem::of(engine::Runtime& runtime) {
    // Tweens die with the runtime, before its objects go: nothing completes at shutdown.
    return systems().of(runtime);
}

TweenSystem* TweenSystem::find(std::uint64_t serial) {
    return systems().findIf([serial](const TweenSystem& s) { return s.serial_ == serial; });
}

TweenSystem* TweenSystem::ofCurrent() {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    return rt ? existing(*rt) : nullptr;
}

TweenSystem::TweenSystem(engine::Runtime& runtime) : runtime_(runtime), serial_(g_nextSerial++) {}

TweenSystem::~TweenSystem() {
    if (hookToken_) runtime_.removeFrameHook(hookToken_);
}

TweenHandle TweenSystem::add(engine::Object& target, const engine::GameObject& object,
                             Property property, engine::Vector3 end, float duration) {
    if (!(duration >= 0)) {
        engine::Log::error("Tween of " + object.path() + ": the duration is " +
                           formatSeconds(duration) +
                           " s, and a tween cannot last a negative time; it plays as 0 s");
        duration = 0;
    }
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        actions_.emplace_back();
    }
    std::vector<Tween>& into = stepping_ ? pending_ : tweens_;
    Slot& s = slots_[slot];
    s.index = static_cast<std::uint32_t>(into.size());
    s.pending = stepping_;
    Tween& t = into.emplace_back();
    t.target.assign(&target);
    t.object = &object;
    t.property = property;
    t.to = end;
    t.duration = duration;
    t.perSecond = duration > 0 ? 1.0 / duration : 0.0;
    t.bornFrame = runtime_.time().frameCount;
    t.slot = slot;
    ++running_;
    updateHook();
    return HandleAccess::make(serial_, slot, s.generation);
}

Tween* TweenSystem::get(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
    Tween& t = at(slots_[slot]);
    return t.alive ? &t : nullptr;
}

void TweenSystem::retire(Tween& tween) {
    if (!tween.alive) return;
    tween.alive = false;
    // The handle goes stale at once; the place in the list is swept after the pass.
    ++slots_[tween.slot].generation;
    freeSlots_.push_back(tween.slot);
    // A reused slot must not inherit actions (a running action was moved out before it ran).
    actions_[tween.slot] = {};
    --running_;
    holes_ = true;
}

void TweenSystem::stop(Tween& tween) {
    retire(tween);
    if (!stepping_) sweep();
}

template <class Match> int TweenSystem::stopWhere(Match match) {
    int stopped = 0;
    for (auto* list : {&tweens_, &pending_})
        for (Tween& t : *list)
            if (t.alive && match(t)) {
                retire(t);
                ++stopped;
            }
    if (!stepping_) sweep();
    return stopped;
}

int TweenSystem::stopAllOf(const engine::GameObject& object) {
    return stopWhere([&](const Tween& t) { return t.object == &object; });
}

int TweenSystem::stopAllMoving(const engine::Object& part) {
    return stopWhere([&](const Tween& t) { return t.target.object() == &part; });
}

int TweenSystem::stopAllWithId(std::uint64_t id) {
    return stopWhere([&](const Tween& t) { return actions_[t.slot].id == id; });
}

void TweenSystem::begin(Tween& t) {
    t.started = true;
    engine::Object* target = t.target.object();
    switch (t.property) {
    case Property::LocalScale:
        t.from = static_cast<engine::Transform*>(target)->localScale();
        break;
    case Property::LocalPosition:
        t.from = static_cast<engine::Transform*>(target)->localPosition();
        break;
    case Property::LocalRotation: {
        auto* transform = static_cast<engine::Transform*>(target);
        t.base = transform->localRotation();
        t.from = transform->localEulerAngles();
        if (t.rotateMode == RotateMode::Shortest)
            t.to = t.from + engine::Vector3{shortestTurn(t.from.x, t.to.x),
                                            shortestTurn(t.from.y, t.to.y),
                                            shortestTurn(t.from.z, t.to.z)};
        break;
    }
    case Property::Anchored: {
        engine::Vector2 p = static_cast<engine::RectTransform*>(target)->anchoredPosition();
        t.from = {p.x, p.y, 0};
        break;
    }
    case Property::Anchored3D:
        t.from = static_cast<engine::RectTransform*>(target)->anchoredPosition3D();
        break;
    case Property::Alpha:
        t.from = {static_cast<engine::CanvasGroup*>(target)->alpha(), 0, 0};
        break;
    }
}

inline void TweenSystem::apply(Tween& t, engine::Object* target, float share) {
    switch (t.property) {
    case Property::LocalScale:
        static_cast<engine::Transform*>(target)->setLocalScale(lerp3(t.from, t.to, share));
        break;
    case Property::LocalPosition:
        static_cast<engine::Transform*>(target)->setLocalPosition(lerp3(t.from, t.to, share));
        break;
    case Property::LocalRotation: {
        auto* transform = static_cast<engine::Transform*>(target);
        switch (t.rotateMode) {
        case RotateMode::Shortest:
        case RotateMode::Beyond360:
            transform->setLocalEulerAngles(lerp3(t.from, t.to, share));
            break;
        case RotateMode::AddLocal:
            transform->setLocalRotation(t.base * engine::Quaternion::euler(t.to * share));
            break;
        case RotateMode::AddWorld:
            transform->setLocalRotation(engine::Quaternion::euler(t.to * share) * t.base);
            break;
        }
        break;
    }
    case Property::Anchored: {
        engine::Vector3 p = lerp3(t.from, t.to, share);
        static_cast<engine::RectTransform*>(target)->setAnchoredPosition({p.x, p.y});
        break;
    }
    case Property::Anchored3D:
        static_cast<engine::RectTransform*>(target)->setAnchoredPosition3D(
            lerp3(t.from, t.to, share));
        break;
    case Property::Alpha:
        static_cast<engine::CanvasGroup*>(target)->setAlpha(t.from.x + (t.to.x - t.from.x) * share);
        break;
    }
}

void TweenSystem::step() {
    const engine::TimeState& time = runtime_.time();
    const std::uint64_t frame = time.frameCount;
    const double gameStep = time.deltaTime;
    const double realStep = time.unscaledDeltaTime;
    stepping_ = true;
    // Actions may start, stop or configure tweens: new ones wait in pending_, stopped ones are
    // only marked, so indices hold for the whole pass.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        // Made this frame: the frame's time passed before it existed.
        if (!t.alive || t.bornFrame == frame) continue;
        // A destroyed element ends its tweens without a word. One asked to go this frame is
        // still there until the end of it, so moving it is harmless; only actions must not run.
        engine::Object* target = t.target.object();
        if (!target) {
            retire(t);
            continue;
        }
        t.elapsed += t.realTime ? realStep : gameStep;
        if (!t.started) {
            if (t.elapsed + engine::kTimeEpsilon < t.delay) continue;
            begin(t);
            if (t.object->destroyPending()) {
                retire(t);
                continue;
            }
            if (auto action = std::move(actions_[t.slot].onStart)) {
                action();
                // It may have stopped its own tween. (A destroyed element stays until the end
                // of the frame, so the value can still be put on it.)
                if (!t.alive) continue;
            }
        }
        const double played = t.elapsed - t.delay;
        const double d = t.duration;
        const bool done = t.loops != kEndless && played + engine::kTimeEpsilon >= d * t.loops;
        float share;
        if (done) {
            // A yo-yo with an even count of passes ends where it started.
            share = t.loopType == LoopType::Yoyo && t.loops % 2 == 0 ? 0.0f : 1.0f;
        } else if (d > 0) {
            const double passes = played * t.perSecond;
            // Never negative, so truncation is the floor (and one instruction).
            const auto whole = static_cast<std::int64_t>(passes);
            const float u = static_cast<float>(passes - static_cast<double>(whole));
            const bool backwards = t.loopType == LoopType::Yoyo && (whole & 1);
            share = evaluate(t.ease, backwards ? 1 - u : u);
        } else {
            // Without length an endless tween simply sits at its end.
            share = 1;
        }
        apply(t, target, share);
        if (done) {
            auto action = std::move(actions_[t.slot].onComplete);
            retire(t);
            if (action && !t.object->destroyPending()) action();
        }
    }
    stepping_ = false;
    sweep();
}

void TweenSystem::sweep() {
    if (holes_) {
        std::size_t k = 0;
        for (std::size_t i = 0; i < tweens_.size(); ++i) {
            if (!tweens_[i].alive) continue;
            if (k != i) tweens_[k] = std::move(tweens_[i]);
            slots_[tweens_[k].slot].index = static_cast<std::uint32_t>(k);
            ++k;
        }
        tweens_.resize(k);
        holes_ = false;
    }
    for (Tween& t : pending_) {
        if (!t.alive) continue;
        Slot& s = slots_[t.slot];
        s.index = static_cast<std::uint32_t>(tweens_.size());
        s.pending = false;
        tweens_.push_back(std::move(t));
    }
    pending_.clear();
    updateHook();
}

void TweenSystem::updateHook() {
    // Registered only while something runs, so an idle library costs the frame nothing.
    if (running_ > 0 && !hookToken_) {
        hookToken_ = runtime_.addFrameHook(engine::FramePhase::Animate, [this] { step(); });
    } else if (running_ == 0 && hookToken_ && !stepping_) {
        runtime_.removeFrameHook(hookToken_);
        hookToken_ = 0;
    }
}

} // namespace platform::tween::detail
