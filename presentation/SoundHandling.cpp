/*
 * Alternates an audio source between stopped and playing from a routine that begins only if the
 * object has a source. The source is looked up once and tested again after each wait, since it may
 * be gone by then. The first stop comes three seconds after the start.
 */
#include "presentation/SoundHandling.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

// Started once, before the first frame: a later reactivation does not start it again.
void SoundHandling::start() {
    State = engine::Ref<engine::AudioSource>(gameObject().getComponent<engine::AudioSource>());
    if (!State) {
        engine::Log::error(describe() +
                           ": no AudioSource on this object; add one for the sound rhythm");
        return;
    }
    startRoutine(rhythm());
}

engine::Routine SoundHandling::rhythm() {
    while (i == 1) {
        co_await engine::WaitSeconds{3};
        if (auto* s = State.get()) s->stop();
        co_await engine::WaitSeconds{3};
        if (auto* s = State.get()) s->play();
    }
}

void SoundHandling::reflect(engine::ComponentBuilder<SoundHandling>&) {}
