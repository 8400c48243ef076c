// A legacy-style animation component: switched on and off as a whole (doors, props), and
// optionally playing a named clip. Headless: it records what it played for tests and tools.
#pragma once

#include "engine/object/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class T> class ComponentBuilder;

class Animation : public Component {
public:
    /// The clip played when the component becomes enabled; empty: none.
    const std::string& clip() const { return clip_; }
    void setClip(std::string clip) { clip_ = std::move(clip); }

    /// Plays `clip` (the default clip when empty). Logged at trace level and recorded, as is
    /// the stop ("animation: play <clip> on <path>", "animation: stop <clip> on <path>").
    void play(std::string_view clip = {});
    void stop();
    /// A clip was played and neither stopped nor switched off since.
    bool isPlaying() const { return playing_; }
    /// Every clip played, oldest first.
    const std::vector<std::string>& played() const { return played_; }

    void onEnable() override;
    void onDisable() override;

    static void reflect(ComponentBuilder<Animation>& t);

private:
    std::string clip_;
    std::vector<std::string> played_;
    bool playing_ = false;
};

} // namespace engine
