// The window's sound: clips made from their names, the mixer on plain buffers, the runtime's
// sources read into it (distance, loops, volume, stop, switched off), and SDL audio opened
// on its silent driver, also when the device asked for cannot be had.
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "frontend/audio/ClipSynth.h"
#include "frontend/audio/Mixer.h"
#include "frontend/audio/SceneSound.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using frontend::MixCommand;
using frontend::SoundKind;

namespace {

constexpr int kRate = 1000; // plenty for checking sums, and quick

float peak(const std::vector<float>& s) {
    float m = 0;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    return m;
}

frontend::ClipSamples samples(std::vector<float> s) {
    return std::make_shared<const std::vector<float>>(std::move(s));
}

/// `frames` stereo frames from the mixer.
std::vector<float> mixed(frontend::Mixer& m, std::size_t frames) {
    std::vector<float> out(2 * frames, 99.0f); // what was there is replaced
    m.mix(out.data(), frames);
    return out;
}
std::vector<float> channel(const std::vector<float>& stereo, int which) {
    std::vector<float> out;
    for (std::size_t i = static_cast<std::size_t>(which); i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

MixCommand play(frontend::VoiceId id, frontend::ClipSamples clip, bool loop = false,
                frontend::StereoGain gain = {}) {
    return {MixCommand::Play, id, std::move(clip), loop, gain};
}

TEST(ClipSynth, TheNameSaysWhatItSoundsLike) {
    struct Case {
        const char* name;
        SoundKind kind;
    } cases[] = {{"click", SoundKind::Click},         {"ButtonPop", SoundKind::Click},
                 {"CoinCollect", SoundKind::Chime},   {"ding", SoundKind::Chime},
                 {"showerWater", SoundKind::Water},   {"RunningWater", SoundKind::Water},
                 {"Footsteps", SoundKind::Footsteps}, {"guardRun", SoundKind::Footsteps},
                 {"lullabyTune", SoundKind::Tune},    {"GameOver", SoundKind::Tune},
                 {"Jump", SoundKind::Tone},           {"", SoundKind::Tone}};
    for (const Case& c : cases)
        EXPECT_EQ(frontend::soundKindOf(c.name), c.kind) << c.name;
}

TEST(ClipSynth, EveryKindIsTheSameEachTimeOfItsLengthAudibleAndUnclipped) {
    const char* names[] = {"click", "coin", "water", "footsteps", "tune", "jump"};
    std::vector<std::vector<float>> seen;
    for (const char* name : names) {
        for (double length : {0.05, 0.3, 2.0}) {
            std::vector<float> s = frontend::synthesizeClip(name, length, 8000);
            ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(length * 8000))) << name;
            EXPECT_EQ(s, frontend::synthesizeClip(name, length, 8000)) << name;
            EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
            EXPECT_LE(peak(s), 0.9f) << name << " " << length;
            EXPECT_GT(peak(s), 0.3f) << name << " " << length;
            // No crack where it starts or stops (water is a bed of noise that runs on from its
            // last sample into its first instead: see below).
            if (std::string(name) != "water") {
                EXPECT_LT(std::fabs(s.front()), 0.05f) << name;
                EXPECT_LT(std::fabs(s.back()), 0.05f) << name;
            }
            seen.push_back(s);
        }
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "each clip its own sound";
    EXPECT_NE(frontend::synthesizeClip("coin", 0.5, 8000),
              frontend::synthesizeClip("coin2", 0.5, 8000));
}

TEST(ClipSynth, LengthsOutOfRangeGiveNothingOrTheLongestClip) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto longest = static_cast<std::size_t>(frontend::kMaxClipSeconds * 100);
    struct Case {
        double length;
        std::size_t size;
    } cases[] = {{0, 0}, {-1, 0}, {nan, 0}, {inf, longest}, {1e9, longest}};
    for (const Case& c : cases)
        EXPECT_EQ(frontend::synthesizeClip("water", c.length, 100).size(), c.size) << c.length;
    EXPECT_TRUE(frontend::synthesizeClip("click", 1, 0).empty());
}

TEST(ClipSynth, LoopedWaterAndFootstepsHaveNoSeam) {
    for (const char* name : {"water", "footsteps"}) {
        std::vector<float> s = frontend::synthesizeClip(name, 1.5, 8000);
        float largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep) << name;
    }
}

TEST(Mixer, SumsVoicesUntilEachEnds) {
    frontend::Mixer m(kRate);
    m.submit({play(1, samples({0.25f, 0.25f, 0.25f, 0.25f})),
              play(2, samples(std::vector<float>(8, 0.5f)), false, {1, 0.5f})});
    std::vector<float> out = mixed(m, 10);
    EXPECT_EQ(channel(out, 0),
              (std::vector<float>{0.75f, 0.75f, 0.75f, 0.75f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0}));
    EXPECT_EQ(channel(out, 1),
              (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f, 0.25f, 0, 0}));
    EXPECT_EQ(m.voicesPlaying(), 0);
    EXPECT_EQ(m.voicesFinished(), 2u);
    EXPECT_EQ(m.framesMixed(), 10u);
}

TEST(Mixer, LoopsWrapUntilStoppedAndStopsGlideToSilence) {
    frontend::Mixer m(kRate);
    m.submit({play(7, samples({0.1f, 0.2f, 0.3f}), true)});
    std::vector<float> left = channel(mixed(m, 7), 0);
    EXPECT_EQ(left, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
    // Looping switched off while it plays: it ends at the clip's end.
    m.submit({{MixCommand::Update, 7, nullptr, false, {1, 1}}});
    EXPECT_EQ(channel(mixed(m, 4), 0), (std::vector<float>{0.2f, 0.3f, 0, 0}));
    EXPECT_EQ(m.voicesPlaying(), 0);

    m.submit({play(8, samples(std::vector<float>(100, 1.0f)), true)});
    mixed(m, 4);
    m.submit({{MixCommand::Stop, 8, nullptr, false, {}}});
    EXPECT_EQ(channel(mixed(m, 4), 0), (std::vector<float>{0.75f, 0.5f, 0.25f, 0}));
    EXPECT_EQ(m.voicesPlaying(), 0);
    EXPECT_EQ(peak(mixed(m, 4)), 0);
}

TEST(Mixer, VolumeGlidesAndTheSumStaysInRange) {
    frontend::Mixer m(kRate, 3);
    auto ones = samples(std::vector<float>(100, 1.0f));
    m.submit({play(1, ones, true)});
    m.submit({{MixCommand::Update, 1, nullptr, true, {0.5f, 0}}}); // a second batch queues up
    std::vector<float> out = mixed(m, 4);
    EXPECT_EQ(channel(out, 0), (std::vector<float>{0.875f, 0.75f, 0.625f, 0.5f}));
    EXPECT_EQ(channel(out, 1), (std::vector<float>{0.75f, 0.5f, 0.25f, 0}));
    // Four loud voices, one over the limit of three: the sum is held at full scale.
    m.submit({play(2, ones, true), play(3, ones, true), play(4, ones, true)});
    out = mixed(m, 2);
    EXPECT_EQ(m.voicesPlaying(), 3);
    EXPECT_EQ(channel(out, 0), (std::vector<float>{1, 1}));
    m.submit({{MixCommand::StopAll, 0, nullptr, false, {}}});
    mixed(m, 2);
    EXPECT_EQ(m.voicesPlaying(), 0);
}

TEST(Mixer, ADeviceThatTakesNoFramesDoesNotPileUpCommands) {
    frontend::Mixer m(kRate);
    auto ones = samples(std::vector<float>(100, 1.0f));
    m.submit({play(1, ones, true)});
    mixed(m, 1);
    for (std::size_t i = 0; i <= frontend::Mixer::kMaxQueued; ++i)
        m.submit({{MixCommand::Update, 1, nullptr, true, {0.5f, 0.5f}}});
    m.submit({play(2, ones, true)}); // what comes after the pile is kept; the pile and its
    mixed(m, 1);                     // voices go
    EXPECT_EQ(m.voicesPlaying(), 1);
    EXPECT_EQ(channel(mixed(m, 1), 0), std::vector<float>{1});
}

/// A runtime with a listening camera at the origin looking down +z (its right is +x), and
/// the window's sound read into a mixer that the test drives by hand.
struct SoundWorld {
    SoundWorld() {
        auto& cam = rt.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<engine::Camera>();
    }
    std::shared_ptr<engine::AudioClip> clip(const char* name, double length) {
        auto c = std::make_shared<engine::AudioClip>();
        c->name = name;
        c->length = length;
        return c;
    }
    engine::AudioSource& source(const char* name, engine::Vector3 at = {}) {
        auto& o = rt.createObject(name);
        o.transform().setPosition(at);
        auto& s = o.addComponent<engine::AudioSource>();
        s.setPlayOnAwake(false);
        return s;
    }
    /// A frame of the game, then `frames` of sound.
    std::vector<float> frame(std::size_t frames) {
        rt.frame(0.01);
        sound.update(rt, 0.01);
        return mixed(mixer, frames);
    }

    engine::Runtime rt;
    frontend::Mixer mixer{kRate};
    frontend::SceneSound sound{mixer};
};

TEST(SceneSound, ClipsAtAPointFadeWithDistanceAndLeanToTheirSide) {
    SoundWorld w;
    auto chime = w.clip("chime", 0.2);
    float unit = peak(*w.sound.clip("chime", 0.2));
    struct Case {
        engine::Vector3 at;
        float left, right; // peak in each ear, as a share of the clip's
    } cases[] = {
        {{0, 0, 0.5f}, 1, 1},       // inside the near distance: as made
        {{0, 0, 4}, 0.25f, 0.25f},  // straight ahead, four times as far
        {{8, 0, 0}, 0.05f, 0.125f}, // to the right: the left ear hears less
        {{0, 0, 150}, 0, 0},        // past the far distance
    };
    for (const Case& c : cases) {
        engine::AudioSource::playClipAtPoint(chime, c.at);
        std::vector<float> out = w.frame(200);
        EXPECT_NEAR(peak(channel(out, 0)), c.left * unit, 1e-3f) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(peak(channel(out, 1)), c.right * unit, 1e-3f) << c.at.x << "," << c.at.z;
        w.frame(100); // the rest of it
        ASSERT_EQ(w.mixer.voicesPlaying(), 0);
    }
    // An interface sound (not spatial) is heard in full wherever its source is.
    auto& ui = w.source("Interface", {0, 0, 50});
    ui.playOneShot(chime, 0.5f);
    EXPECT_NEAR(peak(w.frame(200)), 0.5f * unit, 1e-3f);
}

TEST(SceneSound, TheSourcesClipLoopsFollowsItsVolumeAndStops) {
    SoundWorld w;
    auto& fountain = w.source("Fountain");
    fountain.setClip(w.clip("fountainWater", 0.01)); // ten samples
    fountain.setLoop(true);
    fountain.play();
    std::vector<float> first = channel(w.frame(30), 0);
    auto clip = w.sound.clip("fountainWater", 0.01);
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_FLOAT_EQ(first[i], (*clip)[i % 10]) << "wraps at sample " << i;
    fountain.setVolume(0.5f);
    w.frame(10); // the glide
    EXPECT_NEAR(peak(w.frame(10)), 0.5f * peak(*clip), 1e-4f);
    fountain.stop();
    w.frame(10);
    EXPECT_EQ(w.mixer.voicesPlaying(), 0);
    EXPECT_EQ(peak(w.frame(10)), 0);

    // play() again starts over, replacing what was playing: one voice, not two.
    fountain.play();
    w.frame(5);
    fountain.play();
    w.frame(5);
    EXPECT_EQ(w.mixer.voicesPlaying(), 1);
}

TEST(SceneSound, SwitchedOffOrDestroyedSourcesFallSilentAndOldPlaysStayOld) {
    SoundWorld w;
    auto& radio = w.source("Radio");
    radio.setClip(w.clip("radioTune", 5));
    radio.setLoop(true);
    radio.setPlayOnAwake(true);
    radio.play();
    radio.playOneShot(w.clip("click", 2));
    w.frame(10);
    EXPECT_EQ(w.mixer.voicesPlaying(), 2);
    radio.gameObject().setActive(false); // one-shots and all
    w.frame(10);
    EXPECT_EQ(w.mixer.voicesPlaying(), 0);
    radio.gameObject().setActive(true); // plays on awake: the clip, not the old one-shot again
    w.frame(10);
    EXPECT_EQ(w.mixer.voicesPlaying(), 1);
    w.rt.destroy(radio.gameObject());
    w.frame(10);
    EXPECT_EQ(w.mixer.voicesPlaying(), 0);
}

/// Sets an environment variable for a test's span.
class Env {
public:
    Env(const char* name, const char* value) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
        setenv(name, value, 1);
    }
    ~Env() {
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};

/// Plays a one-shot through the device and waits for the device's thread to finish it.
void playsAOneShot(frontend::WindowSound& sound) {
    SoundWorld w;
    w.source("Bell").playOneShot(w.clip("bell", 0.05));
    w.rt.frame(0.01);
    sound.update(w.rt, 0.01);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sound.mixer().voicesFinished() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(sound.mixer().voicesFinished(), 1u);
    EXPECT_GT(sound.mixer().framesMixed(), 2400u) << "the 50 ms clip, at 48 kHz";
}

TEST(AudioDevice, TheSilentDriverPlaysAOneShot) {
    Env driver("SDL_AUDIODRIVER", "dummy");
    engine::LogCapture log;
    auto sound = frontend::WindowSound::open();
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->device().driver(), "dummy");
    EXPECT_FALSE(sound->device().fellBack());
    EXPECT_FALSE(log.contains("audio:"));
    playsAOneShot(*sound);
}

TEST(AudioDevice, ADeviceThatCannotOpenFallsBackToSilenceWithOneLine) {
    Env driver("SDL_AUDIODRIVER", "no-such-sound-driver");
    engine::LogCapture log;
    auto sound = frontend::WindowSound::open();
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->device().fellBack());
    EXPECT_EQ(sound->device().driver(), "dummy");
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].text.rfind("audio: no sound device (", 0), 0u)
        << log.records()[0].text;
    playsAOneShot(*sound);
    sound.reset();
    // The fallback was for that one opening: the next asks for the named driver again.
    EXPECT_EQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), std::string("no-such-sound-driver"));
}

} // namespace
