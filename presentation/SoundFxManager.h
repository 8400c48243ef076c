// The scene's sound-effect player: one audio source and a clip slot per SoundName member.
// Callers test that SoundFxManager::instance is present, then call PlaySound.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/runtime/RunStatic.h"
#include "presentation/SoundName.h"

#include <memory>

class SoundFxManager : public engine::Component {
public:
    /// The manager created last; tests absent once its scene is gone.
    static inline engine::RunStatic<engine::Ref<SoundFxManager>> instance;

    engine::Ref<engine::AudioSource> audiosource;
    // One slot per SoundName member, named as the member.
    std::shared_ptr<engine::AudioClip> Click, Jump, CoinCollect, GameOver, Whop, Magnet, SavePower,
        JetPack, Hit, CatCar, CountDown;

    /// Plays the effect once, dispatching by name to the operation "play" + member name.
    void PlaySound(SoundName name);

    void playClick() { playOnce(Click); }
    void playJump() { playOnce(Jump); }
    void playCoinCollect() { playOnce(CoinCollect); }
    void playGameOver() { playOnce(GameOver); }
    void playWhop() { playOnce(Whop); }
    void playMagnet() { playOnce(Magnet); }
    void playSavePower() { playOnce(SavePower); }
    void playJetPack() { playOnce(JetPack); }
    void playHit() { playOnce(Hit); }
    void playCatCar() { playOnce(CatCar); }
    void playCountDown() { playOnce(CountDown); }

    void awake() override;

    static void reflect(engine::ComponentBuilder<SoundFxManager>& t);

private:
    /// A one-shot at volume scale 1: overlaps what plays. Silent on an inactive manager, an
    /// empty slot or without a source.
    void playOnce(const std::shared_ptr<engine::AudioClip>& clip);
};
