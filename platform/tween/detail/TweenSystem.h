// Inside the tweening library: the tweens of one runtime, stored side by side and stepped in
// one pass a frame. Not part of the library's promise; use Tween.h.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {
class Runtime;
}

namespace platform::tween::detail {
struct Tween;
class TweenSystem;
} // namespace platform::tween::detail

namespace platform::tween {
/// Makes and reads handles; handles keep their insides private from callers.
struct HandleAccess {
    static TweenHandle make(std::uint64_t system, std::uint32_t slot, std::uint32_t generation) {
        TweenHandle h;
        h.system_ = system;
        h.slot_ = slot;
        h.generation_ = generation;
        return h;
    }
    /// The system and live tween behind a handle, or nulls.
    static std::pair<detail::TweenSystem*, detail::Tween*> resolve(const TweenHandle& h);
};
} // namespace platform::tween

namespace platform::tween::detail {

enum class Property : std::uint8_t {
    LocalScale,
    LocalPosition,
    LocalRotation,
    Anchored,
    Anchored3D,
    Alpha,
};

struct Tween {
    // Ordered for the per-frame pass, and packed: ten thousand of these are walked each frame.
    engine::detail::RefBase target; // the Transform, RectTransform or CanvasGroup moved
    const engine::GameObject* object = nullptr;
    double elapsed = 0;   // since the tween was made, delay included
    double perSecond = 0; // 1 / duration, or 0 without length
    std::uint64_t bornFrame = 0;
    float duration = 0;
    float delay = 0;
    int loops = 1; // kEndless or a count of at least 1
    std::uint32_t slot = 0;
    Property property = Property::LocalScale;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Shortest;
    bool realTime = false;
    bool started = false;
    bool alive = true;
    // The start value is read when the delay is over; until then `to` holds the end as given,
    // and then the end as reached (rotations the short way resolve it). `base` is the start
    // rotation of the adding rotation modes.
    engine::Vector3 from, to;
    engine::Quaternion base;
};

/// Kept beside the tweens, by slot, so the per-frame pass walks only the numbers.
struct TweenActions {
    std::function<void()> onStart, onComplete;
    std::uint64_t id = 0; // the maker's tag, for stopTweensWithId
};

class TweenSystem {
public:
    /// The tweens of `runtime`, made on first use and dropped (without completions) when the
    /// runtime shuts down; null while it shuts down.
    static TweenSystem* of(engine::Runtime& runtime);
    /// The system with this serial number, or null once its runtime is gone.
    static TweenSystem* find(std::uint64_t serial);
    /// The system of `runtime` if it has one.
    static TweenSystem* existing(engine::Runtime& runtime);
    /// The system of the current runtime if it has one.
    static TweenSystem* ofCurrent();

    explicit TweenSystem(engine::Runtime& runtime);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    std::uint64_t serial() const { return serial_; }
    engine::Runtime& runtime() const { return runtime_; }

    /// A new tween of `property` on `target` (a part of `object`); returns its handle.
    TweenHandle add(engine::Object& target, const engine::GameObject& object, Property property,
                    engine::Vector3 end, float duration);
    /// The live tween behind a handle's slot, or null.
    Tween* get(std::uint32_t slot, std::uint32_t generation);
    TweenActions& actionsOf(const Tween& tween) { return actions_[tween.slot]; }
    void stop(Tween& tween);
    int stopAllOf(const engine::GameObject& object);
    int stopAllMoving(const engine::Object& part);
    int stopAllWithId(std::uint64_t id);
    int running() const { return running_; }

    /// One frame of every tween; the runtime's Animate step calls it.
    void step();

private:
    struct Slot {
        std::uint32_t index = 0;
        std::uint32_t generation = 1;
        bool pending = false; // in pending_ rather than tweens_
    };

    Tween& at(const Slot& s) { return s.pending ? pending_[s.index] : tweens_[s.index]; }
    void retire(Tween& tween);
    void begin(Tween& tween);
    void apply(Tween& tween, engine::Object* target, float share);
    template <class Match> int stopWhere(Match match);
    void sweep();
    void updateHook();

    engine::Runtime& runtime_;
    std::uint64_t serial_;
    // Made in creation order, so completions in one frame run in the order the tweens were made.
    std::vector<Tween> tweens_;
    // Made while a step runs: they join after it, so the pass never reallocates under itself.
    std::vector<Tween> pending_;
    std::vector<Slot> slots_;
    std::vector<TweenActions> actions_; // by slot
    std::vector<std::uint32_t> freeSlots_;
    int running_ = 0;
    int hookToken_ = 0;
    bool stepping_ = false;
    bool holes_ = false;
};

} // namespace platform::tween::detail
