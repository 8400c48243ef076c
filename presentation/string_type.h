// Types a text into its own object's text element one character at a time, on game time (so it
// stands still while the game is paused), with a key click for each lowercase ASCII letter.
// Each activation clears the element and types from the first character.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

#include <string>

class string_type : public engine::Component {
public:
    std::string text;
    float wait = 0;
    engine::Ref<engine::AudioSource> audio_source; // the key click, optional

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<string_type>& t);

private:
    engine::Routine typeOut(std::string typed);
};
