// The sound card, through SDL audio: a device that asks the mixer for stereo frames from its
// own thread. Without a usable sound device (none there, or it refuses to open) the game goes
// on in silence by itself: SDL's silent driver takes the frames instead, and one line says so.
#pragma once

#include "frontend/audio/Mixer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace frontend {

class AudioDevice {
public:
    static constexpr int kSampleRate = 48000;

    /// The system's sound output playing `mixer`'s frames (at kSampleRate, 32-bit float
    /// stereo, converted by SDL where the device wants something else). Falls back to the
    /// silent driver with one log line; null, after that same line, only when even that
    /// cannot be had. The mixer must outlive the device.
    static std::unique_ptr<AudioDevice> open(Mixer& mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// SDL's name for the driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }
    /// Whether this is the silent fallback rather than the device that was asked for.
    bool fellBack() const { return fellBack_; }

private:
    AudioDevice() = default;

    std::uint32_t device_ = 0;
    std::string driver_;
    bool fellBack_ = false;
};

} // namespace frontend
