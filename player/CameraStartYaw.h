// Sits beside the first-person camera: before the first frame it turns the view to face the
// way the current level's spawn point faces, at once, with no smoothing turn from the old yaw.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/registry/RegistryFwd.h"

class CameraStartYaw : public engine::Component {
public:
    void start() override;

    static void reflect(engine::ComponentBuilder<CameraStartYaw>& t);
};
