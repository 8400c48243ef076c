#include "frontend/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace frontend {

namespace {

constexpr double kPi = 3.14159265358979323846;

/// The name's bytes hashed (FNV-1a): the seed of everything random in its clip.
std::uint64_t hashName(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

/// A small generator of our own: the standard distributions differ between libraries, and a
/// clip must sound the same everywhere.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 2685821657736338717ull;
    }
    /// Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [-1, 1).
    double signedUnit() { return unit() * 2 - 1; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint64_t state_;
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool hasAny(const std::string& name, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return name.find(w) != std::string::npos; });
}

/// A major pentatonic scale from `base` Hz: degree 0, 1, 2 ... climbs by its steps.
double pentatonic(double base, int degree) {
    static constexpr std::array<int, 5> steps{0, 2, 4, 7, 9};
    int octave = degree >= 0 ? degree / 5 : -((-degree + 4) / 5);
    int step = degree - octave * 5;
    return base * std::pow(2.0, octave + steps[static_cast<std::size_t>(step)] / 12.0);
}

/// Down to silence over the last `ramp` samples: a clip cut short ends without a crack (every
/// sound starts from silence by its own attack).
void fadeOut(std::vector<float>& s, std::size_t ramp) {
    ramp = std::min(ramp, s.size());
    for (std::size_t i = 0; i < ramp; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(ramp);
}

/// A struck bell: a few inharmonic partials that die away, the higher ones sooner.
void strike(std::vector<float>& s, int rate, double at, double freq, double decay, double gain) {
    static constexpr std::array<double, 4> ratios{1.0, 2.0, 3.01, 4.18};
    static constexpr std::array<double, 4> amps{1.0, 0.45, 0.22, 0.1};
    auto start = static_cast<std::size_t>(at * rate);
    double attack = 0.002;
    for (std::size_t i = start; i < s.size(); ++i) {
        double t = static_cast<double>(i - start) / rate;
        double v = 0;
        for (std::size_t p = 0; p < ratios.size(); ++p)
            v +=
                amps[p] * std::sin(2 * kPi * freq * ratios[p] * t) * std::exp(-t * (1 + p) / decay);
        s[i] += static_cast<float>(gain * v * std::min(1.0, t / attack));
    }
}

void click(std::vector<float>& s, int rate, Noise& noise) {
    double freq = noise.between(1800, 3200);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        if (t > 0.06) break;
        double attack = std::min(1.0, t / 0.0003);
        double body = std::sin(2 * kPi * freq * t) * std::exp(-t / 0.008);
        double snap = noise.signedUnit() * std::exp(-t / 0.0015);
        s[i] = static_cast<float>(attack * (0.6 * body + 0.5 * snap));
    }
}

void chime(std::vector<float>& s, int rate, double length, Noise& noise) {
    double base = pentatonic(660, static_cast<int>(noise.next() % 5));
    double decay = std::clamp(length * 0.3, 0.05, 1.2);
    strike(s, rate, 0, base, decay, 1.0);
    // Long enough for a second, higher strike: the two-note "ding-ding" of a reward.
    if (length >= 0.25) strike(s, rate, 0.08, base * 1.5, decay, 0.8);
}

/// `n` samples of what `make(i)` draws over n + fade samples, the tail folded over the head:
/// the last sample runs on into the first, so a loop has no seam.
template <class Make> void seamless(std::vector<float>& s, int rate, Make make) {
    std::size_t n = s.size();
    std::size_t fade = std::min<std::size_t>(n / 2, static_cast<std::size_t>(0.05 * rate));
    std::vector<float> raw(n + fade);
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = make(i);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = raw[i];
    for (std::size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        s[i] = raw[i] * g + raw[n + i] * (1 - g);
    }
}

void water(std::vector<float>& s, int rate, Noise& noise) {
    // Rushing: low-passed noise swelling slowly; drops: short falling blips now and then.
    double swell1 = noise.between(0.3, 0.7), swell2 = noise.between(0.9, 1.6);
    double phase1 = noise.between(0, 2 * kPi), phase2 = noise.between(0, 2 * kPi);
    double low = 0, band = 0;
    double dropAt = -1, dropFreq = 0;
    seamless(s, rate, [&](std::size_t i) {
        double t = static_cast<double>(i) / rate;
        double white = noise.signedUnit();
        low += (white - low) * 0.08;
        band += (white - band) * 0.35;
        double swell = 0.75 + 0.15 * std::sin(2 * kPi * swell1 * t + phase1) +
                       0.1 * std::sin(2 * kPi * swell2 * t + phase2);
        double v = swell * (1.6 * low + 0.35 * (band - low));
        if (noise.unit() < 7.0 / rate) {
            dropAt = t;
            dropFreq = noise.between(900, 2200);
        }
        if (dropAt >= 0) {
            double d = t - dropAt;
            if (d < 0.04)
                v += 0.25 * std::sin(2 * kPi * dropFreq * d * (1 - 4 * d)) * std::exp(-d / 0.01);
        }
        return static_cast<float>(v);
    });
}

void footsteps(std::vector<float>& s, int rate, double length, bool running, Noise& noise) {
    double pace = running ? 0.32 : 0.5;
    // A whole number of steps in the clip, so that a looped walk keeps its pace.
    int count = std::max(1, static_cast<int>(std::lround(length / pace)));
    double interval = length / count;
    double low = 0;
    for (int k = 0; k < count; ++k) {
        double at = 0.01 + k * interval;
        double thump = noise.between(70, 110), gain = noise.between(0.8, 1.0);
        auto start = static_cast<std::size_t>(at * rate);
        auto end = std::min(s.size(), start + static_cast<std::size_t>(0.15 * rate));
        for (std::size_t i = start; i < end; ++i) {
            double t = static_cast<double>(i - start) / rate;
            low += (noise.signedUnit() - low) * 0.15;
            double attack = std::min(1.0, t / 0.002);
            double v = 0.7 * std::sin(2 * kPi * thump * t) * std::exp(-t / 0.04) +
                       1.8 * low * std::exp(-t / 0.025);
            s[i] += static_cast<float>(gain * attack * v);
        }
    }
    // Each step has died away before the next, so the wrap is silent on both sides.
}

void tune(std::vector<float>& s, int rate, double length, Noise& noise) {
    double base = pentatonic(262, static_cast<int>(noise.next() % 5));
    int notes = std::clamp(static_cast<int>(std::lround(length / 0.22)), 1, 64);
    double note = length / notes;
    int degree = 0;
    for (int k = 0; k < notes; ++k) {
        double freq = pentatonic(base, degree);
        auto start = static_cast<std::size_t>(k * note * rate);
        auto end = std::min(s.size(), static_cast<std::size_t>((k + 1) * note * rate));
        double release = std::min(0.01, note / 4);
        for (std::size_t i = start; i < end; ++i) {
            double t = static_cast<double>(i - start) / rate;
            double env = std::min(1.0, t / 0.01) * std::exp(-t / (note * 0.7)) *
                         std::clamp((note - t) / release, 0.0, 1.0);
            double v = std::sin(2 * kPi * freq * t) + 0.3 * std::sin(4 * kPi * freq * t) +
                       0.12 * std::sin(6 * kPi * freq * t);
            s[i] = static_cast<float>(env * v);
        }
        // The melody wanders a step or two up or down the scale, home on the last note.
        int move = static_cast<int>(noise.next() % 5) - 2;
        degree = std::clamp(degree + (move == 0 ? 1 : move), -3, 7);
        if (k + 2 == notes) degree = 0;
    }
}

void tone(std::vector<float>& s, int rate, double length, bool rising, Noise& noise) {
    double from = noise.between(300, 600);
    double to = rising ? from * 2 : from * 0.55;
    double span = std::min(length, 0.3);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        if (t > span) break;
        double freq = from + (to - from) * (t / span);
        phase += 2 * kPi * freq / rate;
        double env = std::min(1.0, t / 0.005) * (1 - t / span);
        s[i] = static_cast<float>(env * (std::sin(phase) + 0.2 * std::sin(3 * phase)));
    }
}

} // namespace

SoundKind soundKindOf(std::string_view name) {
    std::string n = lower(name);
    if (hasAny(n, {"water", "shower", "bath", "splash", "pour", "fountain", "pond", "rain", "wash",
                   "faucet"}))
        return SoundKind::Water;
    if (hasAny(n, {"step", "foot", "walk", "run"})) return SoundKind::Footsteps;
    if (hasAny(n, {"tune", "music", "song", "melody", "theme", "lullaby", "jingle", "gameover",
                   "game over"}))
        return SoundKind::Tune;
    if (hasAny(n, {"chime", "bell", "ding", "coin", "collect", "reward", "star", "magnet", "power",
                   "win", "success", "complete"}))
        return SoundKind::Chime;
    if (hasAny(n, {"click", "button", "pop", "whop", "tick", "press", "toggle", "select"}))
        return SoundKind::Click;
    return SoundKind::Tone;
}

std::vector<float> synthesizeClip(std::string_view name, double length, int sampleRate) {
    if (!(length > 0) || sampleRate <= 0) return {};
    length = std::min(length, kMaxClipSeconds);
    auto count = static_cast<std::size_t>(std::llround(length * sampleRate));
    std::vector<float> s(count, 0.0f);
    if (count == 0) return s;
    Noise noise(hashName(name));
    SoundKind kind = soundKindOf(name);
    std::string n = lower(name);
    float peak = 0.8f;
    switch (kind) {
    case SoundKind::Click:
        click(s, sampleRate, noise);
        break;
    case SoundKind::Chime:
        chime(s, sampleRate, length, noise);
        break;
    case SoundKind::Water:
        water(s, sampleRate, noise);
        peak = 0.5f; // a bed under the other sounds
        break;
    case SoundKind::Footsteps:
        footsteps(s, sampleRate, length, hasAny(n, {"run"}), noise);
        peak = 0.7f;
        break;
    case SoundKind::Tune:
        tune(s, sampleRate, length, noise);
        peak = 0.7f;
        break;
    case SoundKind::Tone:
        tone(s, sampleRate, length, hasAny(n, {"jump", "up"}), noise);
        break;
    }
    if (kind != SoundKind::Water) fadeOut(s, static_cast<std::size_t>(0.005 * sampleRate));
    float most = 0;
    for (float v : s)
        most = std::max(most, std::fabs(v));
    if (most > 0) {
        float scale = peak / most;
        for (float& v : s)
            v *= scale;
    }
    return s;
}

} // namespace frontend
