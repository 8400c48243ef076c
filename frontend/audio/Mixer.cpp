#include "frontend/audio/Mixer.h"

#include <algorithm>

namespace frontend {

Mixer::Mixer(int sampleRate, std::size_t maxVoices)
    : sampleRate_(sampleRate), maxVoices_(maxVoices) {
    voices_.reserve(maxVoices_);
}

void Mixer::submit(std::vector<MixCommand> batch) {
    if (batch.empty()) return;
    std::lock_guard<std::mutex> lock(queueLock_);
    if (queue_.size() > kMaxQueued) {
        // The device has stopped taking frames (a card unplugged): rather than pile up
        // commands for hours, what was asked for so far is dropped with its voices.
        queue_.clear();
        queue_.push_back({MixCommand::StopAll, 0, nullptr, false, {}});
    }
    if (queue_.empty()) {
        queue_ = std::move(batch);
        return;
    }
    // The device has not taken the last frame's batch yet: this one follows it.
    queue_.insert(queue_.end(), std::make_move_iterator(batch.begin()),
                  std::make_move_iterator(batch.end()));
}

void Mixer::apply(MixCommand& c) {
    auto voice =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == c.id; });
    switch (c.kind) {
    case MixCommand::Play: {
        if (!c.clip || c.clip->empty()) return;
        Voice v{c.id, std::move(c.clip), 0, c.loop, false, c.gain, c.gain};
        if (voice != voices_.end()) {
            *voice = std::move(v);
        } else if (voices_.size() < maxVoices_) {
            voices_.push_back(std::move(v));
        }
        return;
    }
    case MixCommand::Update:
        if (voice != voices_.end() && !voice->stopping) {
            voice->loop = c.loop;
            voice->target = c.gain;
        }
        return;
    case MixCommand::Stop:
        if (voice != voices_.end()) {
            voice->stopping = true;
            voice->target = {0, 0};
        }
        return;
    case MixCommand::StopAll:
        for (Voice& v : voices_) {
            v.stopping = true;
            v.target = {0, 0};
        }
        return;
    }
}

bool Mixer::render(Voice& v, float* out, std::size_t frames) {
    const std::vector<float>& s = *v.clip;
    // Gains move in a straight line from where they were to their target over the buffer.
    float stepL = (v.target.left - v.current.left) / static_cast<float>(frames);
    float stepR = (v.target.right - v.current.right) / static_cast<float>(frames);
    float left = v.current.left, right = v.current.right;
    bool ended = false;
    for (std::size_t i = 0; i < frames; ++i) {
        if (v.position >= s.size()) {
            if (!v.loop) {
                ended = true;
                break;
            }
            v.position = 0;
        }
        left += stepL;
        right += stepR;
        float sample = s[v.position++];
        out[2 * i] += sample * left;
        out[2 * i + 1] += sample * right;
    }
    v.current = v.target;
    // A voice that reaches its last sample exactly at the buffer's end is done as well.
    if (!v.loop && v.position >= s.size()) ended = true;
    return !ended && !v.stopping;
}

void Mixer::mix(float* out, std::size_t frames) {
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        taken_.swap(queue_);
    }
    for (MixCommand& c : taken_)
        apply(c);
    taken_.clear(); // clips of replaced voices are let go here, on this thread
    std::fill(out, out + 2 * frames, 0.0f);
    std::uint64_t ended = 0;
    if (frames > 0) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < voices_.size(); ++i) {
            if (!render(voices_[i], out, frames)) {
                ++ended;
                continue;
            }
            if (kept != i) voices_[kept] = std::move(voices_[i]);
            ++kept;
        }
        voices_.resize(kept);
    }
    // Many loud voices at once: the sum is held inside the range rather than wrapping.
    for (std::size_t i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    playing_.store(static_cast<int>(voices_.size()), std::memory_order_release);
    finished_.fetch_add(ended, std::memory_order_release);
    frames_.fetch_add(frames, std::memory_order_release);
}

} // namespace frontend
