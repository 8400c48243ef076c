// An audio source: plays its clip, or one-shot clips on top, headless. Every play is logged at
// trace level ("audio: play <clip> on <path>") and recorded; the front-end makes the sound.
// A clip counts as playing for its length of game time.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/object/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

template <class T> class ComponentBuilder;

struct AudioPlay {
    std::string clip;
    bool oneShot = false;
    float volume = 1;  // the source's volume times the one-shot's scale
    double time = 0;   // game time when it started
    double length = 0; // the clip's length in seconds
};

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void setVolume(float volume) { volume_ = volume; }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    /// 0: heard the same wherever the source is (interface sounds); 1: fainter with distance
    /// from the listener, and from its side; in between a blend of the two.
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend) { spatialBlend_ = blend; }

    /// Plays the source's clip from its start (replacing what the clip was playing).
    void play();
    /// Stops the source's clip (one-shots already started play out).
    void stop();
    /// Plays `clip` once on top of whatever plays; it replaces nothing, so calls overlap.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    bool isPlaying() const;
    /// The source's own clip plays (started by play(), not stopped, and looping or not yet
    /// past its length); one-shots aside.
    bool clipPlaying() const;
    /// Plays `clip` once at a point in the world: a new object named "One shot audio" at
    /// `position`, with a source of its own, that destroys itself when the clip has played (its
    /// length in game time), fully spatial. Returns that object; null (nothing made) without a clip
    /// or a runtime.
    static GameObject* playClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position,
                                       float volume = 1);

    /// Every play and one-shot, oldest first.
    const std::vector<AudioPlay>& plays() const { return plays_; }

    void onEnable() override;
    void onDisable() override;

    static void reflect(ComponentBuilder<AudioSource>& t);

private:
    bool canPlay(const char* what) const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0;
    bool playing_ = false;
    double startedAt_ = 0;
    double oneShotsEnd_ = 0;
    std::vector<AudioPlay> plays_;
};

} // namespace engine
