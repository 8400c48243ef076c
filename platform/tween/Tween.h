// The game's tweening library: a tween moves one property of one element (local scale,
// position or rotation, anchored position, group alpha) from its value when the tween starts to
// an end value over a duration, along an ease curve, with a start delay and loops, on game time
// or on real time. Tweens start by themselves and advance once a frame, in the runtime's
// Animate step (after the timed routines, before lateUpdate), from the frame after the one in
// which they were made. Main thread only, like all game code.
//
// A tween whose element is destroyed ends silently: no completion action runs for it.
// While no tween runs, the library takes no part in the frame at all.
//
// Left out, as the game has no use for them: sequences of tweens, relative and from-value
// tweens, speed-based durations, paths, incremental loops and per-tween time scales.
#pragma once

#include "engine/math/Vector.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {
class CanvasGroup;
class Component;
class GameObject;
class RectTransform;
class Transform;
} // namespace engine

namespace platform::tween {

/// How a rotation tween reaches its Euler angles.
enum class RotateMode : unsigned char {
    /// Each angle takes the shorter way round, never more than half a turn, so the tween never
    /// spins beyond 360 degrees (the default).
    Shortest,
    /// Each angle runs from its start to the end value as written, whole turns included.
    Beyond360,
    /// The end value is added to the start rotation about the element's own axes.
    AddLocal,
    /// The end value is added to the start rotation about the parent's axes.
    AddWorld,
};

/// What a looping tween does at the end of each pass.
enum class LoopType : unsigned char {
    Restart, // jump back to the start value
    Yoyo,    // play the next pass backwards
};

/// Loop count for a tween that never ends.
inline constexpr int kEndless = -1;

/// A weak handle to a tween. Its setters configure the tween until its first frame; every call
/// on a handle whose tween has ended (completed, stopped, or its element destroyed) does
/// nothing.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& setEase(Ease ease);
    /// Seconds before the first pass; the start value is read when the delay is over.
    TweenHandle& setDelay(float seconds);
    /// `count` passes (kEndless: without end; 0 and 1 both mean once).
    TweenHandle& setLoops(int count, LoopType type = LoopType::Restart);
    /// True: advance on real time, whatever the time scale; false (the default): on game time.
    TweenHandle& setRealTime(bool realTime);
    /// Runs once, when the delay is over and the first pass begins.
    TweenHandle& onStart(std::function<void()> action);
    /// Runs once, after the last pass, with the end value already on the element. Never for an
    /// endless tween, a stopped one, or one whose element was destroyed.
    TweenHandle& onComplete(std::function<void()> action);

    /// Tags the tween with its maker's id, for stopTweensWithId; 0 is no id.
    TweenHandle& setId(std::uint64_t id);

    /// The tween is still running (or waiting out its delay).
    bool isActive() const;
    /// Stops the tween where it is, without completing it.
    void stop();

    explicit operator bool() const { return isActive(); }

private:
    friend struct HandleAccess;
    std::uint64_t system_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

/// Local scale to `end`.
TweenHandle scaleTo(engine::Transform& target, engine::Vector3 end, float duration);
/// Local position to `end`.
TweenHandle moveTo(engine::Transform& target, engine::Vector3 end, float duration);
/// Local rotation to the Euler angles `end` (degrees).
TweenHandle rotateTo(engine::Transform& target, engine::Vector3 end, float duration,
                     RotateMode mode = RotateMode::Shortest);
/// Anchored position to `end`.
TweenHandle anchorTo(engine::RectTransform& target, engine::Vector2 end, float duration);
/// Anchored position and depth to `end`.
TweenHandle anchorTo3D(engine::RectTransform& target, engine::Vector3 end, float duration);
/// Group alpha to `end`.
TweenHandle fadeTo(engine::CanvasGroup& target, float end, float duration);

// Stopping leaves each value where it is and runs no completion action; each returns how many
// tweens it stopped.
/// Every tween of the element on `object`, whichever of its parts it moves.
int stopTweensOf(const engine::GameObject& object);
/// Every tween moving `part` (a Transform, RectTransform or CanvasGroup).
int stopTweensOf(const engine::Component& part);
/// Every tween tagged with `id` (0 stops nothing).
int stopTweensWithId(std::uint64_t id);
/// Tweens running (or waiting out their delay) in the current runtime.
int runningTweens();

} // namespace platform::tween
