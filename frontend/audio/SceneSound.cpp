#include "frontend/audio/SceneSound.h"

#include "engine/assets/Assets.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "frontend/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {
// A one-shot's voice is forgotten this long after its clip should have ended: the device's
// buffers run a little behind the frames.
constexpr double kForgetMargin = 0.5;
// Sides: a source straight to one side keeps this share of its volume in the far ear.
constexpr float kFarEar = 0.4f;
} // namespace

StereoGain spatialGain(float volume, float spatialBlend, engine::Vector3 at,
                       const Listener& listener) {
    float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    float blend = std::isfinite(spatialBlend) ? std::clamp(spatialBlend, 0.0f, 1.0f) : 0.0f;
    if (!listener.present || blend == 0) return {v, v};
    engine::Vector3 offset = at - listener.position;
    float d = offset.length();
    float fade = d > kFarDistance ? 0.0f : kNearDistance / std::max(d, kNearDistance);
    float pan = d > 1e-4f ? engine::dot(offset / d, listener.right.normalized()) : 0.0f;
    float left = fade * (1 - (1 - kFarEar) * std::max(0.0f, pan));
    float right = fade * (1 - (1 - kFarEar) * std::max(0.0f, -pan));
    // Blend between the flat volume and the placed one.
    return {v * (1 - blend + blend * left), v * (1 - blend + blend * right)};
}

Listener currentListener() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        auto all = engine::Camera::allCameras();
        if (!all.empty()) cam = all.back();
    }
    if (!cam) return {};
    return {true, cam->transform().position(), cam->transform().right()};
}

SceneSound::SceneSound(Mixer& mixer) : mixer_(mixer) {
    engine::AssetDatabase::global().forEach(
        [&](std::string_view kind, std::string_view, const std::shared_ptr<void>& asset) {
            if (kind != engine::AudioClip::kKind) return;
            const auto* a = static_cast<const engine::AudioClip*>(asset.get());
            clip(a->name, a->length);
        });
}

ClipSamples SceneSound::clip(const std::string& name, double length) {
    // One key for every length that makes the same samples (and none that is not a number).
    length = length > 0 ? std::min(length, kMaxClipSeconds) : 0;
    auto key = std::make_pair(name, length);
    auto it = clips_.find(key);
    if (it != clips_.end()) return it->second;
    auto made = std::make_shared<const std::vector<float>>(
        synthesizeClip(name, length, mixer_.sampleRate()));
    clips_.emplace(std::move(key), made);
    return made;
}

void SceneSound::sendGain(Voice& v, const engine::AudioSource& source, bool loop,
                          const Listener& ear) {
    StereoGain g = spatialGain(v.volume, source.spatialBlend(), source.transform().position(), ear);
    // Unchanged voices cost nothing: the queue stays empty on a quiet frame.
    if (std::fabs(g.left - v.sent.left) < 1e-4f && std::fabs(g.right - v.sent.right) < 1e-4f &&
        loop == v.loopSent)
        return;
    v.sent = g;
    v.loopSent = loop;
    batch_.push_back({MixCommand::Update, v.id, nullptr, loop, g});
}

void SceneSound::stopAll(Tracked& t) {
    if (t.clip) batch_.push_back({MixCommand::Stop, t.clip->id, nullptr, false, {}});
    for (const Voice& v : t.oneShots)
        batch_.push_back({MixCommand::Stop, v.id, nullptr, false, {}});
    t.clip.reset();
    t.oneShots.clear();
}

void SceneSound::follow(const engine::AudioSource& source, Tracked& t, double now,
                        const Listener& ear) {
    const auto& plays = source.plays();
    // Each play of the source's clip replaces the one before: only the newest can be heard.
    const engine::AudioPlay* newestClip = nullptr;
    for (std::size_t i = t.playsSeen; i < plays.size(); ++i) {
        const engine::AudioPlay& p = plays[i];
        if (!p.oneShot) {
            newestClip = &p;
            continue;
        }
        // Long over before the window's sound began: not played late.
        if (p.time + p.length < now - kForgetMargin) continue;
        Voice v{nextVoice_++, p.volume, clock_ + p.length + kForgetMargin};
        v.sent = spatialGain(v.volume, source.spatialBlend(), source.transform().position(), ear);
        batch_.push_back({MixCommand::Play, v.id, clip(p.clip, p.length), false, v.sent});
        t.oneShots.push_back(v);
    }
    t.playsSeen = plays.size();
    bool clipPlays = source.clipPlaying();
    if ((newestClip || !clipPlays) && t.clip) {
        batch_.push_back({MixCommand::Stop, t.clip->id, nullptr, false, {}});
        t.clip.reset();
    }
    if (newestClip && clipPlays) {
        Voice v{nextVoice_++, source.volume(), 0};
        v.sent = spatialGain(v.volume, source.spatialBlend(), source.transform().position(), ear);
        v.loopSent = source.loop();
        batch_.push_back({MixCommand::Play, v.id, clip(newestClip->clip, newestClip->length),
                          v.loopSent, v.sent});
        t.clip = v;
    }
    if (t.clip) {
        t.clip->volume = source.volume();
        sendGain(*t.clip, source, source.loop(), ear);
    }
    std::erase_if(t.oneShots, [&](const Voice& v) { return clock_ > v.forgetAt; });
    for (Voice& v : t.oneShots)
        sendGain(v, source, false, ear);
}

void SceneSound::update(engine::Runtime& runtime, double realDelta) {
    clock_ += realDelta;
    ++generation_;
    if (!runtime.isClosing() && engine::Runtime::currentOrNull() == &runtime) {
        Listener ear = currentListener();
        double now = runtime.time().time;
        for (engine::AudioSource* s : runtime.findObjectsOfType<engine::AudioSource>(true)) {
            auto [it, fresh] = sources_.try_emplace(s);
            Tracked& t = it->second;
            if (!fresh && t.source.get() != s) {
                // The address of a source destroyed since, now another's.
                stopAll(t);
                t = Tracked{};
            }
            t.source = s;
            t.seen = generation_;
            if (!s->isActiveAndEnabled()) {
                // Switched off: silent at once, and what it played before is not played again.
                stopAll(t);
                t.playsSeen = s->plays().size();
                continue;
            }
            follow(*s, t, now, ear);
        }
    }
    // Destroyed sources (a scene unloaded, a clip at a point that has played) fall silent.
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (it->second.seen == generation_) {
            ++it;
            continue;
        }
        stopAll(it->second);
        it = sources_.erase(it);
    }
    if (!batch_.empty()) mixer_.submit(std::exchange(batch_, {}));
}

std::unique_ptr<WindowSound> WindowSound::open() {
    std::unique_ptr<WindowSound> w(new WindowSound);
    w->mixer_ = std::make_unique<Mixer>(AudioDevice::kSampleRate);
    w->device_ = AudioDevice::open(*w->mixer_);
    if (!w->device_) return nullptr;
    w->scene_ = std::make_unique<SceneSound>(*w->mixer_);
    return w;
}

WindowSound::~WindowSound() = default;

} // namespace frontend
