// The icon-ads test scene's component: it has no fields and no behaviour.
#pragma once

#include "engine/registry/Registry.h"

class IconAds : public engine::Component {
public:
    static void reflect(engine::ComponentBuilder<IconAds>&) {}
};
