#include "presentation/InstallButtonAnimation.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

void InstallButtonAnimation::update() {
    scale += tempFlag ? 0.01f : -0.01f;
    if (scale > 1.0f || scale < 0.9f) tempFlag = scale < 0.9f;
    transform().setLocalScale({scale, scale, 0});
}

// A later activation starts the pulse from full size again; the direction is kept.
void InstallButtonAnimation::onDisable() {
    scale = 1;
}

void InstallButtonAnimation::reflect(engine::ComponentBuilder<InstallButtonAnimation>&) {}
