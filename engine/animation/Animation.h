// A legacy-style animation component: switched on and off as a whole (doors, props), and
// optionally playing a named clip. Clips the project lists (AnimationClip assets of that name)
// move the object in the frame's Animate step; a name the project does not list is only
// recorded, for tests and tools.
#pragma once

#include "engine/animation/detail/AnimationStepper.h"
#include "engine/object/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class T> class ComponentBuilder;
struct AnimationClip;

class Animation : public Component, private detail::Animates {
public:
    Animation() = default;
    /// A copy starts with nothing played (a template instantiated).
    Animation(const Animation& o) : Component(o), clip_(o.clip_) {}

    /// The clip played when the component becomes enabled; empty: none.
    const std::string& clip() const { return clip_; }
    void setClip(std::string clip) { clip_ = std::move(clip); }

    /// Plays `clip` (the default clip when empty) from its start. Logged at trace level and
    /// recorded, as is the stop ("animation: play <clip> on <path>", "animation: stop <clip>
    /// on <path>").
    void play(std::string_view clip = {});
    void stop();
    /// A clip was played and neither stopped, switched off nor (a clip with keys that does not
    /// loop) played to its end since.
    bool isPlaying() const { return playing_; }
    /// Every clip played, oldest first.
    const std::vector<std::string>& played() const { return played_; }
    /// Seconds of game time the current clip has played.
    double time() const { return elapsed_; }

    void onEnable() override;
    void onDisable() override;

    static void reflect(ComponentBuilder<Animation>& t);

private:
    void stepAnimation(double gameDelta, double realDelta) override;

    std::string clip_;
    std::vector<std::string> played_;
    std::shared_ptr<const AnimationClip> data_; // the playing clip's keys, if the project has them
    double elapsed_ = 0;
    bool playing_ = false;
};

} // namespace engine
