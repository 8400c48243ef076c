/*
 * On enable, puts a randomly picked sprite on the slogan image if it can, then starts a routine
 * that deactivates the whole game object 1.2 seconds later.
 */
#include "game/Auto_hide.h"

#include "engine/object/GameObject.h"
#include "engine/random/Random.h"
#include "engine/registry/Registry.h"
#include "game/ListEntry.h"

void Auto_hide::onEnable() {
    if (engine::Image* slogan = Slogan.get()) {
        int pick = engine::Random::range(0, static_cast<int>(Slogan_sprites.size()));
        if (auto* sprite = entryAt(*this, Slogan_sprites, "Slogan_sprites", pick,
                                   "the slogan keeps its sprite")) {
            if (*sprite) {
                slogan->setSprite(*sprite);
                // Must follow setSprite, so that the size comes from the new sprite.
                slogan->setNativeSize();
            } else {
                logEmptyEntry(*this, "Slogan_sprites", pick, "the slogan keeps its sprite");
            }
        }
    }
    // Outside the slogan check: the object hides itself even with no image or usable sprite.
    startRoutine(hideLater());
}

engine::Routine Auto_hide::hideLater() {
    co_await engine::WaitSeconds{1.2};
    gameObject().setActive(false);
}

void Auto_hide::reflect(engine::ComponentBuilder<Auto_hide>& t) {
    CRINDLE_FIELD(t, Slogan);
    CRINDLE_FIELD(t, Slogan_sprites);
}
