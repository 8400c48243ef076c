// The player's legs seen when looking down: turns with the body's yaw and ignores the camera's
// pitch, so the legs stay upright wherever in the player's hierarchy they hang.
//
// What it leaves out: walking animation; the game tests only that the legs are there.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
template <class T> class ComponentBuilder;
class Transform;
} // namespace engine

namespace platform {

class LegsModel : public engine::Component {
public:
    /// Whose yaw the legs take; empty means the nearest player above them.
    engine::Ref<engine::Transform> body;
    float yawOffset = 0;

    void awake() override;
    void lateUpdate() override;

    static void reflect(engine::ComponentBuilder<LegsModel>& t);
};

} // namespace platform
