#include "platform/fpcontroller/Zimbrel_ItemPickup.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Runtime.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"
#include "platform/fpcontroller/Zimbrel_ItemPickupReflect.h"

namespace platform {

namespace {
// A sound left at a place in the world: its own object, gone when the clip has played, so the
// item may disappear at once without cutting it off.
void playAtPlace(engine::Runtime& rt, const std::shared_ptr<engine::AudioClip>& clip,
                 engine::Vector3 place, float volume) {
    engine::GameObject& o = rt.createObject("One shot audio");
    o.transform().setPosition(place);
    auto& source = o.addComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);
    source.playOneShot(clip, volume);
    rt.destroy(o, clip->length);
}
} // namespace

void Zimbrel_ItemPickup::start() {
    gameObject().setActive(true);
    pickedUp = false;
    pickObject_ = engine::Ref<engine::GameObject>(&gameObject());
    if (!zimbrelPlayer)
        zimbrelPlayer = engine::Ref<FirstPersonPlayer>(
            gameObject().runtime().findObjectOfType<FirstPersonPlayer>());
    if (increaseAmount < 0) increaseAmount = -increaseAmount;
}

void Zimbrel_ItemPickup::update() {
    if (pickedUp) Pickup();
}

void Zimbrel_ItemPickup::Pickup() {
    if (pickupSound)
        playAtPlace(gameObject().runtime(), pickupSound, transform().position(), audioVolume);
    if (useOnce && pickObject_) pickObject_->setActive(false);
    pickedUp = false;
}

void Zimbrel_ItemPickup::reflect(engine::ComponentBuilder<Zimbrel_ItemPickup>& t) {
    reflectPickupBase(t);
}

} // namespace platform
