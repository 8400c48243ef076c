/*
 * Hands the configured address to the engine on a button press; both are registered below.
 */
#include "game/link.h"

#include "engine/registry/Registry.h"
#include "engine/runtime/Application.h"

void link::buttonpressed() {
    engine::Application::openURL(links);
}

void link::reflect(engine::ComponentBuilder<link>& t) {
    CRINDLE_FIELD(t, links);
    CRINDLE_METHOD(t, buttonpressed);
}
