#include "frontend/audio/AudioDevice.h"

#include "engine/log/Log.h"

#include <SDL.h>

namespace frontend {

namespace {

void SDLCALL fill(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream),
                                    static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "no reason given";
}

/// Starts SDL audio on the driver it picks (or the hint names) and opens the default device
/// for `mixer`, paused; 0 with `error` after undoing the start.
SDL_AudioDeviceID openDevice(Mixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = sdlError();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024; // about 21 ms a buffer at 48 kHz: quick enough for a click
    want.callback = fill;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants, the mixer keeps its format.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = sdlError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return id;
}

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(Mixer& mixer) {
    std::unique_ptr<AudioDevice> d(new AudioDevice);
    std::string error;
    d->device_ = openDevice(mixer, error);
    if (d->device_ == 0) {
        // The silent driver takes the frames at the real pace, so everything else runs as it
        // would with a sound card.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string ignored;
        d->device_ = openDevice(mixer, ignored);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (d->device_ == 0) {
            engine::Log::info("audio: no sound device (" + error +
                              "); the game runs without sound");
            return nullptr;
        }
        d->fellBack_ = true;
        engine::Log::info("audio: no sound device (" + error + "); the game plays on silently");
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    d->driver_ = driver ? driver : "";
    SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

AudioDevice::~AudioDevice() {
    // Closing waits for the device's thread: after this the mixer is no longer called.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace frontend
