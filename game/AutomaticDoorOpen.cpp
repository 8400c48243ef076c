/*
 * Reacts to trigger entries by an object tagged Player: the Animation on the door's own object is
 * enabled and a routine is started to disable it.
 */
#include "game/AutomaticDoorOpen.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

void AutomaticDoorOpen::onTriggerEnter(engine::GameObject& other) {
    if (!other.compareTag("Player")) return;
    auto* animation = gameObject().getComponent<engine::Animation>();
    if (!animation) {
        engine::Log::error(describe() + ": no Animation on this object; the door does not open "
                                        "(add the door's Animation here)");
        return;
    }
    animation->setEnabled(true);
    // Every entry has its own timer: a second entry does not extend the first.
    startRoutine(closeLater(engine::Ref<engine::Animation>(animation)));
}

engine::Routine AutomaticDoorOpen::closeLater(engine::Ref<engine::Animation> animation) {
    co_await engine::WaitSeconds{4};
    // Entries at 0 s and 3 s run two timers, so the animation goes off at 4 s, one second after
    // the second entry.
    if (engine::Animation* a = animation.get()) a->setEnabled(false);
}

void AutomaticDoorOpen::reflect(engine::ComponentBuilder<AutomaticDoorOpen>&) {}
