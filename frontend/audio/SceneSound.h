// The runtime's audio sources made audible. After every frame the window's sound reads the
// sources, on the game's thread: what each has started since the last frame (its clip, its
// one-shots, clips played at a point), what it stopped or lost by being switched off or
// destroyed, how loud it is and where it stands from the listener. It hands the mixer that
// frame's commands in one batch; the clips' waveforms are made once per name and length.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "frontend/audio/AudioDevice.h"
#include "frontend/audio/Mixer.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class Runtime;
}

namespace frontend {

/// Where sound is heard from: the camera the window draws through.
struct Listener {
    bool present = false;
    engine::Vector3 position;
    engine::Vector3 right{1, 0, 0};
};

/// Within this distance a spatial source plays at its full volume; beyond it its volume falls
/// with the distance (half at twice as far), and past kFarDistance it is silent.
constexpr float kNearDistance = 1;
constexpr float kFarDistance = 100;

/// A source's gain in each ear: `volume` (held to 0..1) faded by distance and leaning to the
/// side the source is on, as much as `spatialBlend` (0..1) says. No listener: no fading.
StereoGain spatialGain(float volume, float spatialBlend, engine::Vector3 at,
                       const Listener& listener);

/// The main camera ("MainCamera"), else the camera drawn last; none without a camera.
Listener currentListener();

class SceneSound {
public:
    /// Commands go to `mixer`, which must outlive this. The waveforms of every audio asset of
    /// the project are made here, before the first play asks for one.
    explicit SceneSound(Mixer& mixer);

    /// Reads the runtime's sources after a frame of `realDelta` seconds.
    void update(engine::Runtime& runtime, double realDelta);

    /// The waveform of a clip of that name and length (made on the first request).
    ClipSamples clip(const std::string& name, double length);
    std::size_t clipsMade() const { return clips_.size(); }

private:
    struct Voice {
        VoiceId id = 0;
        float volume = 1;    // one-shots: fixed when they start; the clip: the source's
        double forgetAt = 0; // one-shots: the real time after which the mixer is done with it
        StereoGain sent{-1, -1};
        bool loopSent = false;
    };
    struct Tracked {
        engine::Ref<engine::AudioSource> source; // tells a new source at an old one's address
        std::size_t playsSeen = 0;
        std::optional<Voice> clip; // the source's own clip
        std::vector<Voice> oneShots;
        unsigned seen = 0;
    };
    void follow(const engine::AudioSource& source, Tracked& t, double now, const Listener& ear);
    void sendGain(Voice& v, const engine::AudioSource& source, bool loop, const Listener& ear);
    void stopAll(Tracked& t);

    Mixer& mixer_;
    std::map<std::pair<std::string, double>, ClipSamples> clips_;
    std::unordered_map<const engine::AudioSource*, Tracked> sources_;
    std::vector<MixCommand> batch_;
    VoiceId nextVoice_ = 1;
    unsigned generation_ = 0;
    double clock_ = 0;
};

/// The window's sound: a mixer, the device that plays it, the sources read into it.
class WindowSound {
public:
    /// Null (after one log line) only when not even the silent fallback can be had.
    static std::unique_ptr<WindowSound> open();
    ~WindowSound();

    void update(engine::Runtime& runtime, double realDelta) { scene_->update(runtime, realDelta); }
    Mixer& mixer() { return *mixer_; }
    AudioDevice& device() { return *device_; }

private:
    WindowSound() = default;
    // Declared in this order so that the device (and its thread) goes before the mixer.
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<SceneSound> scene_;
};

} // namespace frontend
