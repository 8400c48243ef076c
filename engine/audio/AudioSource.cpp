/*
 * Tracks what an audio source is playing by comparing game time with clip lengths; no sound is
 * made here. play() and playOneShot() both pass canPlay(), then append to the record of plays. The
 * source's own clip is followed by a flag and a start time, while one-shots share a single end
 * time. Nothing runs per frame: the isPlaying() and clipPlaying() queries work out the answer when
 * asked.
 */
#include "engine/audio/AudioSource.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace engine {

namespace {
// Without a runtime the clock reads 0.
double gameNow() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->time().time : 0.0;
}
} // namespace

bool AudioSource::canPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::error(std::string("Cannot ") + what + " on " + describe() +
               ": the audio source is disabled or its object inactive; enable it first");
    return false;
}

void AudioSource::play() {
    // The clip is tested first, so a source without one does nothing and logs no error.
    if (!clip_ || !canPlay("play")) return;
    Log::trace("audio: play " + clip_->name + " on " + gameObject().path());
    playing_ = true;
    startedAt_ = gameNow();
    plays_.push_back({clip_->name, false, volume_, startedAt_, clip_->length});
}

void AudioSource::stop() {
    if (playing_) Log::trace("audio: stop on " + gameObject().path());
    playing_ = false;
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !canPlay("play a one-shot")) return;
    Log::trace("audio: play " + clip->name + " on " + gameObject().path());
    double now = gameNow();
    // Overlapping one-shots keep the latest end: 3 s started at time 10 ends at 13, and 1 s
    // started at 11 would end at 12, so 13 stays.
    oneShotsEnd_ = std::max(oneShotsEnd_, now + clip->length);
    plays_.push_back({clip->name, true, volume_ * volumeScale, now, clip->length});
}

GameObject* AudioSource::playClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position,
                                         float volume) {
    Runtime* rt = Runtime::currentOrNull();
    if (!clip || !rt) return nullptr;
    GameObject& o = rt->createObject("One shot audio");
    o.transform().setPosition(position);
    auto& source = o.addComponent<AudioSource>();
    // The clip is started by hand below; with this off, enabling the source again later does not
    // replay it.
    source.setPlayOnAwake(false);
    source.setVolume(volume);
    source.setSpatialBlend(1);
    source.setClip(clip);
    source.play();
    // Gone once the clip has played; a scene load takes it with the scene before that.
    rt->destroy(o, clip->length);
    return &o;
}

bool AudioSource::clipPlaying() const {
    // The flag stays set when a clip runs out, so time decides: started at 10 with length 2, it
    // plays until just before 12 unless it loops.
    return playing_ && clip_ && (loop_ || gameNow() < startedAt_ + clip_->length);
}

bool AudioSource::isPlaying() const {
    return clipPlaying() || gameNow() < oneShotsEnd_;
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

// A switched-off source falls silent, one-shots included.
void AudioSource::onDisable() {
    // The record in plays_ is kept; enabling again starts the clip from its beginning if
    // playOnAwake_ is set.
    playing_ = false;
    oneShotsEnd_ = 0;
}

void AudioSource::reflect(ComponentBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip_);
    t.field("volume", &AudioSource::volume_);
    t.field("loop", &AudioSource::loop_);
    t.field("playOnAwake", &AudioSource::playOnAwake_);
    t.field("spatialBlend", &AudioSource::spatialBlend_);
    t.method("Play", &AudioSource::play);
    t.method("Stop", &AudioSource::stop);
    t.readable("isPlaying", &AudioSource::isPlaying);
}

} // namespace engine
