#include "game/optimazation.h"

#include "engine/assets/UnusedAssets.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"

namespace {
constexpr int kTargetFrameRate = 60;
}

void optimazation::onEnable() {
    engine::Runtime& rt = gameObject().runtime();
    rt.dontDestroyOnLoad(gameObject());
    engine::Application::setTargetFrameRate(kTargetFrameRate);
    // One subscription at a time: switching the keeper off and on again must not unload twice
    // per notice.
    if (lowMemoryToken == 0)
        lowMemoryToken = rt.addLowMemoryListener([] { engine::Resources::unloadUnusedAssets(); });
}

void optimazation::onDisable() {
    if (lowMemoryToken != 0) gameObject().runtime().removeLowMemoryListener(lowMemoryToken);
    lowMemoryToken = 0;
}
