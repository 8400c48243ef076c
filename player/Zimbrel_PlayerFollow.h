// A follower for a camera or any object: smooths its position and its angles towards a target,
// by default the first-person player, and can orbit the target about the vertical axis.
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/registry/RegistryFwd.h"

class Zimbrel_PlayerFollow : public engine::Component {
public:
    void start() override;
    void update() override;

    static void reflect(engine::ComponentBuilder<Zimbrel_PlayerFollow>& t);

private:
    // Set in the scene.
    bool unfollowPlayerOnDeath = false;
    bool followAllAxis = false;
    bool followXAxis = true, followYAxis = true, followZAxis = false;
    bool followRotAllAxis = false;
    bool followRotXAxis = true, followRotYAxis = true, followRotZAxis = false;
    engine::Vector3 offset;
    /// Empty at start means the player object.
    engine::Ref<engine::Transform> target;
    float timeToReachTargetPosition = 0; // seconds
    float timeToReachTargetRotation = 0; // seconds

    // Working state.
    float Xpos = 0, Ypos = 0, Zpos = 0;
    float Xrot = 0, Yrot = 0, Zrot = 0; // degrees
    engine::Vector3 currV, currV1;
    float v1 = 0, v2 = 0, v3 = 0;
    float v4 = 0, v6 = 0;

    void followPosition(const engine::Transform& to, float dt);
    void followAngles(const engine::Transform& to, float dt);

    /// The first-person player's object when the follower started.
    engine::Ref<engine::Transform> player_;
};
