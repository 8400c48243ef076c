// Animation components: switching one on plays its default clip, switching it off stops it,
// and named clips are recorded.
#include "engine/animation/Animation.h"

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Drives an Animation component directly, with no frames run, and checks both its record of played
// clips and the lines it logs. A clip name is enough here: no clip asset is set up.
TEST(Animation, SwitchingOnPlaysTheDefaultClipAndSwitchingOffStopsIt) {
    Runtime rt;
    LogCapture log;
    auto& door = rt.createObject("Door");
    door.setActive(false);
    auto& anim = door.addComponent<Animation>();
    anim.setClip("Open");
    anim.setEnabled(false);
    // The object comes on while the component is still off, so nothing may play: both have to be
    // on.
    door.setActive(true);
    EXPECT_TRUE(anim.played().empty());
    anim.setEnabled(true);
    EXPECT_TRUE(anim.isPlaying());
    anim.setEnabled(false);
    EXPECT_FALSE(anim.isPlaying());
    anim.setEnabled(true);
    EXPECT_EQ(anim.played(), (std::vector<std::string>{"Open", "Open"}));
    EXPECT_EQ(log.count("animation: play Open on Door"), 2);
    EXPECT_EQ(log.count("animation: stop Open on Door"), 1);
}

TEST(Animation, NamedClipsAreRecordedAndNoClipAtAllIsAnError) {
    Runtime rt;
    LogCapture log;
    auto& anim = rt.createObject("Prop").addComponent<Animation>();
    anim.play("Wobble");
    EXPECT_EQ(anim.played(), (std::vector<std::string>{"Wobble"}));
    anim.stop();
    EXPECT_FALSE(anim.isPlaying());
    anim.play();
    // With neither a name nor a default clip, play() logs the error and adds nothing to the
    // record.
    EXPECT_EQ(anim.played().size(), 1u);
    EXPECT_TRUE(log.contains("Cannot play on Prop (Animation)"));
}

} // namespace
