// Types a fixed text into a text element one character at a time, on real time (so it goes on
// while the game is paused), each time its object becomes active; then shows a follow-up
// object. The characters are added to whatever the element already shows.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/ui/Text.h"

#include <string>

class AutoTyping : public engine::Component {
public:
    std::string typingtxt;
    engine::Ref<engine::Text> cointaintxt; // the scenes' spelling
    float typingdelay = 0;
    engine::Ref<engine::GameObject> ok; // hidden while typing

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<AutoTyping>& t);

private:
    engine::Routine typeOut(std::string text);
};
