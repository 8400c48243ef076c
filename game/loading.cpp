#include "game/loading.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "services/CSUtility.h"

#include <string>

namespace {
constexpr double kTick = 0.1;       // seconds of real time between steps of the bar
constexpr float kActivateAt = 0.9f; // the fill that lets the scene in
} // namespace

void loading::awake() {
    setFill(0);
}

void loading::onEnable() {
    if (!isstopbanner)
        if (CSUtility* hub = CSUtility::Instance()) hub->hideBanner();
    operation = gameObject().runtime().scenes().loadSceneAsync(scenIndex);
    if (operation) operation->setAllowSceneActivation(false);
    setFill(0);
    if (!fillbar.get())
        engine::Log::error(describe() + ": fillbar is not set; the scene still loads after the " +
                           "bar's time, but give the panel a filled image to show it");
    if (!operation) return; // the scene manager has said why
    // A step of 0 or less would hold the panel on screen for ever.
    if (!(fillbaramount > 0)) {
        engine::Log::error(describe() + ": fillbaramount is " + std::to_string(fillbaramount) +
                           "; the scene is let in at once. Give it a positive step (0.1 is " +
                           "0.9 s on screen)");
        operation->setAllowSceneActivation(true);
        return;
    }
    startRoutine(runBar());
}

// The panel is closing before its scene came in (or the scene is going): the held load is
// given up, so it never replaces whatever is on screen later.
void loading::onDisable() {
    if (operation && !operation->allowSceneActivation())
        gameObject().runtime().scenes().abandonLoad(operation);
}

// Real time: loading panels open while the game is paused or frozen after a result.
engine::Routine loading::runBar() {
    for (;;) {
        co_await engine::WaitRealSeconds{kTick};
        // Summed in single precision, as the bar's image holds it: nine steps of 0.1 reach 0.9.
        setFill(fill + fillbaramount);
        if (fill >= kActivateAt) {
            if (operation) operation->setAllowSceneActivation(true);
            co_return;
        }
    }
}

void loading::setFill(float amount) {
    fill = amount;
    if (engine::Image* bar = fillbar.get()) {
        bar->setFillAmount(amount);
        fill = bar->fillAmount();
    }
}

void loading::reflect(engine::ComponentBuilder<loading>& t) {
    CRINDLE_FIELD(t, scenIndex);
    CRINDLE_FIELD(t, fillbar);
    CRINDLE_FIELD(t, fillbaramount);
    CRINDLE_FIELD(t, isstopbanner);
}
