// The icon-ads test scene's component: it has no fields and no behaviour.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class IconAds : public engine::Component {
public:
    static void reflect(engine::ComponentBuilder<IconAds>&) {}
};
