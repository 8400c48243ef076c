/*
 * Turns a SoundName value into a call of the matching play operation, found through the registry;
 * that operation passes its clip slot to one shared audio source. On awake the component publishes
 * itself as the instance that callers reach. The dispatch holds only while three spellings agree:
 * the registered enumeration name, the method name after "play", and the method's entry in
 * reflect.
 */
#include "presentation/SoundFxManager.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

#include <string>

void SoundFxManager::awake() {
    instance = engine::Ref<SoundFxManager>(this);
}

void SoundFxManager::PlaySound(SoundName name) {
    // By name through the registry, so a member without its operation shows up as an error
    // line instead of a silent wrong sound.
    const auto& members = engine::typeInfoOf<SoundName>().members;
    // Stays null when the value matches no registered member. For the value 2 the loop finds
    // "CoinCollect", and the lookup further down asks for "playCoinCollect".
    const std::string* member = nullptr;
    for (auto& [n, v] : members)
        if (v == static_cast<std::int64_t>(name)) member = &n;
    const engine::ComponentInfo* info = engine::Registry::global().infoOf(*this);
    if (!member || !info) {
        engine::Log::error(describe() + ": cannot play sound " +
                           std::to_string(static_cast<int>(name)) +
                           ": SoundName or SoundFxManager is not registered; register the "
                           "presentation types first");
        return;
    }
    const engine::MethodInfo* op = info->method("play" + *member);
    // The call below passes an empty argument, so an operation that takes parameters is refused
    // like a missing one.
    if (!op || !op->params.empty()) {
        engine::Log::error(describe() + ": no operation play" + *member + " for sound " + *member);
        return;
    }
    op->call(*this, engine::Argument{});
}

void SoundFxManager::playOnce(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!gameObject().activeInHierarchy()) return;
    engine::AudioSource* source = audiosource.get();
    if (!clip || !source) return;
    source->playOneShot(clip, 1.0f);
}

void SoundFxManager::reflect(engine::ComponentBuilder<SoundFxManager>& t) {
    CRINDLE_FIELD(t, audiosource);
    CRINDLE_FIELD(t, Click);
    CRINDLE_FIELD(t, Jump);
    CRINDLE_FIELD(t, CoinCollect);
    CRINDLE_FIELD(t, GameOver);
    CRINDLE_FIELD(t, Whop);
    CRINDLE_FIELD(t, Magnet);
    CRINDLE_FIELD(t, SavePower);
    CRINDLE_FIELD(t, JetPack);
    CRINDLE_FIELD(t, Hit);
    CRINDLE_FIELD(t, CatCar);
    CRINDLE_FIELD(t, CountDown);
    // PlaySound can find only operations listed here: a new sound needs its play method registered
    // as well as its enum member and its kSoundNames entry.
    CRINDLE_METHOD(t, PlaySound);
    CRINDLE_METHOD(t, playClick);
    CRINDLE_METHOD(t, playJump);
    CRINDLE_METHOD(t, playCoinCollect);
    CRINDLE_METHOD(t, playGameOver);
    CRINDLE_METHOD(t, playWhop);
    CRINDLE_METHOD(t, playMagnet);
    CRINDLE_METHOD(t, playSavePower);
    CRINDLE_METHOD(t, playJetPack);
    CRINDLE_METHOD(t, playHit);
    CRINDLE_METHOD(t, playCatCar);
    CRINDLE_METHOD(t, playCountDown);
}
