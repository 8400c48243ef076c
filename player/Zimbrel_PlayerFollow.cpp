#include "player/Zimbrel_PlayerFollow.h"

#include "engine/math/Quaternion.h"
#include "engine/math/SmoothDamp.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"
#include "platform/fpcontroller/LegsModel.h"
#include "platform/fpcontroller/SpawnManager.h"

using engine::smoothDamp;
using engine::Vector3;

void Zimbrel_PlayerFollow::start() {
    // A scene without a player leaves the target empty, and the follower stands still.
    if (auto* p = gameObject().runtime().findObjectOfType<platform::FirstPersonPlayer>())
        player_ = engine::Ref<engine::Transform>(&p->transform());
    if (!target) target = player_;
}

void Zimbrel_PlayerFollow::update() {
    engine::Transform* to = target.get();
    if (!to) return;
    if (to == player_.get()) {
        // No spawn manager: the player counts as alive.
        auto* spawn = to->gameObject().getComponent<platform::SpawnManager>();
        bool died = spawn && spawn->died;
        if (unfollowPlayerOnDeath) {
            if (died) return;
        } else if (died && gameObject().getComponentInChildren<platform::LegsModel>()) {
            // The legs lying with the fallen body: from now on the follower rolls with it.
            followRotZAxis = true;
        }
    }
    float dt = static_cast<float>(gameObject().runtime().time().deltaTime);
    followPosition(*to, dt);
    followAngles(*to, dt);
}

void Zimbrel_PlayerFollow::followPosition(const engine::Transform& to, float dt) {
    Vector3 goal = to.position() + offset;
    if (followAllAxis) {
        transform().setPosition(
            smoothDamp(transform().position(), goal, currV, timeToReachTargetPosition, dt));
        return;
    }
    Vector3 p = transform().position();
    Xpos = p.x;
    Ypos = p.y;
    Zpos = p.z;
    if (followXAxis) Xpos = smoothDamp(Xpos, goal.x, v1, timeToReachTargetPosition, dt);
    if (followYAxis) Ypos = smoothDamp(Ypos, goal.y, v2, timeToReachTargetPosition, dt);
    if (followZAxis) Zpos = smoothDamp(Zpos, goal.z, v3, timeToReachTargetPosition, dt);
    transform().setPosition({Xpos, Ypos, Zpos});
}

// Angles are smoothed as the plain numbers the engine reports (0 to 360), not the short way
// round: from 350 to 10 degrees the angle travels down through 180.
void Zimbrel_PlayerFollow::followAngles(const engine::Transform& to, float dt) {
    Vector3 goal = to.eulerAngles();
    if (followRotAllAxis) {
        transform().setEulerAngles(
            smoothDamp(transform().eulerAngles(), goal, currV1, timeToReachTargetRotation, dt));
        return;
    }
    Vector3 own = transform().eulerAngles();
    Xrot = own.x;
    Yrot = own.y;
    Zrot = own.z;
    if (followRotXAxis) Xrot = smoothDamp(Xrot, goal.x, v4, timeToReachTargetRotation, dt);
    if (followRotYAxis) {
        // Orbit: carried round the target about the world's vertical axis, 20 degrees a second
        // clockwise seen from above. The turn of the orientation is undone below, so only the
        // place changes.
        engine::Quaternion turn = engine::Quaternion::angleAxis(20 * dt, Vector3::up());
        Vector3 centre = to.position();
        transform().setPosition(centre + turn * (transform().position() - centre));
    }
    if (followRotZAxis) Zrot = smoothDamp(Zrot, goal.z, v6, timeToReachTargetRotation, dt);
    transform().setEulerAngles({Xrot, Yrot, Zrot});
}

void Zimbrel_PlayerFollow::reflect(engine::ComponentBuilder<Zimbrel_PlayerFollow>& t) {
    CRINDLE_FIELD(t, unfollowPlayerOnDeath);
    CRINDLE_FIELD(t, followAllAxis);
    CRINDLE_FIELD(t, followXAxis);
    CRINDLE_FIELD(t, followYAxis);
    CRINDLE_FIELD(t, followZAxis);
    CRINDLE_FIELD(t, followRotAllAxis);
    CRINDLE_FIELD(t, followRotXAxis);
    CRINDLE_FIELD(t, followRotYAxis);
    CRINDLE_FIELD(t, followRotZAxis);
    CRINDLE_FIELD(t, offset);
    CRINDLE_FIELD(t, target);
    CRINDLE_FIELD(t, timeToReachTargetPosition);
    CRINDLE_FIELD(t, timeToReachTargetRotation);
    CRINDLE_FIELD(t, Xpos);
    CRINDLE_FIELD(t, Ypos);
    CRINDLE_FIELD(t, Zpos);
    CRINDLE_FIELD(t, Xrot);
    CRINDLE_FIELD(t, Yrot);
    CRINDLE_FIELD(t, Zrot);
    CRINDLE_FIELD(t, currV);
    CRINDLE_FIELD(t, currV1);
    CRINDLE_FIELD(t, v1);
    CRINDLE_FIELD(t, v2);
    CRINDLE_FIELD(t, v3);
    CRINDLE_FIELD(t, v4);
    CRINDLE_FIELD(t, v6);
}
