/*
 * Reads the screen orientation once per activation and switches on the matching dialog. Turning
 * the screen afterwards changes nothing here until the next activation.
 */
#include "game/RateUsOrientationManager.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Application.h"

#include <string>

void RateUsOrientationManager::onEnable() {
    using engine::ScreenOrientation;
    ScreenOrientation o = engine::Application::orientation();
    // This flag only decides whether the error is logged; the choice of dialog rests on
    // isPortrait.
    bool known = o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown ||
                 o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
    // A device that reports something else (lying flat, say) gets the landscape dialog.
    if (!known)
        engine::Log::error(describe() + ": the screen orientation " +
                           std::to_string(static_cast<int>(o)) +
                           " is none this game knows; showing the landscape dialog");
    bool portrait = engine::isPortrait(o);
    // An empty reference on the chosen side shows no dialog; there is no fallback to the other
    // one.
    if (engine::GameObject* dialog = (portrait ? PortraitDialog : LandscapeDialog).get())
        dialog->setActive(true);
}

void RateUsOrientationManager::reflect(engine::ComponentBuilder<RateUsOrientationManager>& t) {
    CRINDLE_FIELD(t, PortraitDialog);
    CRINDLE_FIELD(t, LandscapeDialog);
}
