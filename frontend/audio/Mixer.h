// The sound mixer: voices (a clip, where it has got to, its gains) summed into stereo frames.
// Two threads meet here and share only the command queue. The game's thread says what to play
// in batches of commands (submit); the sound device's thread takes the queued batches at the
// start of each buffer it mixes (mix) and owns the voices. Clips travel as shared immutable
// sample arrays, so the mixing thread never reads anything the game can change.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace frontend {

/// A clip's mono samples at the mixer's rate, never changed once made.
using ClipSamples = std::shared_ptr<const std::vector<float>>;
using VoiceId = std::uint32_t;

/// How loud a voice is in each ear (0 silent, 1 as made).
struct StereoGain {
    float left = 1, right = 1;
};

struct MixCommand {
    enum Kind {
        Play,   // a new voice `id` from the clip's start (replacing a voice of that id)
        Update, // new gain and looping for voice `id`
        Stop,   // voice `id` fades out
        StopAll // every voice fades out
    } kind = Play;
    VoiceId id = 0;
    ClipSamples clip; // Play only
    bool loop = false;
    StereoGain gain;
};

class Mixer {
public:
    /// Voices beyond `maxVoices` are not started (the oldest keep playing).
    explicit Mixer(int sampleRate, std::size_t maxVoices = 64);

    int sampleRate() const { return sampleRate_; }

    /// Commands waiting for a device that takes no frames are dropped beyond this many.
    static constexpr std::size_t kMaxQueued = 1 << 14;

    /// Game thread: queues a batch; the next buffer mixed applies all of it at once.
    void submit(std::vector<MixCommand> batch);

    /// Mixing thread: `frames` stereo frames (left, right interleaved) into `out`, replacing
    /// what was there. Gain changes and stops glide over the buffer instead of jumping.
    void mix(float* out, std::size_t frames);

    // Read from any thread; for tests and diagnostics.
    int voicesPlaying() const { return playing_.load(std::memory_order_acquire); }
    std::uint64_t voicesFinished() const { return finished_.load(std::memory_order_acquire); }
    std::uint64_t framesMixed() const { return frames_.load(std::memory_order_acquire); }

private:
    struct Voice {
        VoiceId id = 0;
        ClipSamples clip;
        std::size_t position = 0;
        bool loop = false;
        bool stopping = false;
        StereoGain current, target;
    };
    void apply(MixCommand& c);
    /// Adds the voice into `out`; false once it has ended.
    bool render(Voice& v, float* out, std::size_t frames);

    const int sampleRate_;
    const std::size_t maxVoices_;

    std::mutex queueLock_;
    std::vector<MixCommand> queue_; // guarded by queueLock_

    // The mixing thread's own.
    std::vector<MixCommand> taken_;
    std::vector<Voice> voices_;

    std::atomic<int> playing_{0};
    std::atomic<std::uint64_t> finished_{0};
    std::atomic<std::uint64_t> frames_{0};
};

} // namespace frontend
