#include "game/prelaoding.h"

#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"

namespace {
constexpr int kNextSceneIndex = 1;
}

void prelaoding::onEnable() {
    if (engine::GameObject* panel = loadingpanel.get()) panel->setActive(true);
    startRoutine(loadAfterWait());
}

// Real time: the wait is how long the panel shows, whatever the time scale was left at.
engine::Routine prelaoding::loadAfterWait() {
    co_await engine::WaitRealSeconds{LoadingTime};
    gameObject().runtime().scenes().loadScene(kNextSceneIndex);
}

void prelaoding::reflect(engine::ComponentBuilder<prelaoding>& t) {
    CRINDLE_FIELD(t, loadingpanel);
    CRINDLE_FIELD(t, LoadingTime);
}
