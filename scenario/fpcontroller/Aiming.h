// Aiming the first-person view at an object through the pointer axes, a frame at a time, as a
// mouse or the look area would turn it: what the view's centre hits, and the turn one frame
// gives towards an object. The `aim at` command and the window session of the game aim with it.
#pragma once

#include "engine/math/Vector.h"

namespace engine {
class GameObject;
class Runtime;
} // namespace engine

namespace platform {
class FirstPersonCamera;
}

namespace scenario {

/// The player's first-person camera, or the first one in the scene when there is no player.
platform::FirstPersonCamera* aimingCamera(engine::Runtime& runtime);

/// What the aim ray hits within `reach`: the object (its distance in `distance`), or null.
engine::GameObject* aimHit(const platform::FirstPersonCamera& camera, float reach,
                           float* distance = nullptr);

/// Whether the aim ray's first hit, at any distance, is `target` or an object below it.
bool aimsAt(const platform::FirstPersonCamera& camera, const engine::GameObject& target);

/// Feeds the pointer axes ("Mouse X", "Mouse Y") with one frame's turn towards `target`: at most
/// a quick flick's worth of degrees. The caller runs the frame, then puts both axes back to 0.
/// The camera's lookSensitivity must not be 0.
void turnTowards(const platform::FirstPersonCamera& camera, const engine::GameObject& target);

} // namespace scenario
