// Makes an object's own sound fall silent and come back in a three-second rhythm of game time:
// stop, three seconds, play from the start, three seconds, and so on while the object is active.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class SoundHandling : public engine::Component {
public:
    void start() override;

    static void reflect(engine::ComponentBuilder<SoundHandling>& t);

private:
    engine::Routine rhythm();

    engine::Ref<engine::AudioSource> State;
    int i = 1; // the rhythm goes on only while this is 1; nothing changes it
};
