// Steps the playing animation components of a runtime once a frame, in the frame's Animate
// step (after update and the timed routines, before lateUpdate), so lateUpdate sees the pose of
// this frame. Registered with the runtime only while something plays: idle costs nothing.
#pragma once

namespace engine {
class Component;
}

namespace engine::detail {

class Animates {
public:
    /// One frame of playing; `gameDelta` follows the time scale, `realDelta` does not.
    virtual void stepAnimation(double gameDelta, double realDelta) = 0;

protected:
    ~Animates() = default;
};

/// `component` must also be an Animates. Adding twice is harmless; so is removing.
void startAnimating(Component& component, Animates& animates);
void stopAnimating(Component& component);

} // namespace engine::detail
