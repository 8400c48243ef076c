// A stand-in for the splash scene's service start until the start-up component of the game's
// scene flow exists: before its first frame it makes the hub's start call with the standard
// banner size, the top position and adaptive banners on. Remove it from the splash scene once
// the real start-up component is there.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class ServiceStartStandIn : public engine::Component {
public:
    void start() override;

    static void reflect(engine::ComponentBuilder<ServiceStartStandIn>&) {}
};
