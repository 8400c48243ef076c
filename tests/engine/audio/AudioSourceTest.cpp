// Audio sources, headless: one-shots overlap instead of replacing, a clip plays for its length
// of game time, plays are logged, and a switched-off source refuses to play.
#include "engine/audio/AudioSource.h"

#include "engine/log/Log.h"
#include "engine/runtime/HeadlessDriver.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Plays clips without any sound device and checks what each source recorded, logged and reports as
// playing. A helper makes clips from just a name and a length, which is all that these tests need,
// since a clip ends by game time and not by its samples. Frames of 0.1 s move that time on, and a
// time scale of 0 holds it still. Tests that run no frames look only at what a play call does at
// once.
std::shared_ptr<AudioClip> clip(const char* name, double length) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}

TEST(AudioSource, OneShotsOverlapAndEachIsLogged) {
    Runtime rt;
    LogCapture log;
    auto& source = rt.createObject("Sound").addComponent<AudioSource>();
    source.setVolume(0.5f);
    auto click = clip("Click", 0.2);
    source.playOneShot(click);
    source.playOneShot(click, 0.5f);
    ASSERT_EQ(source.plays().size(), 2u);
    EXPECT_TRUE(source.plays()[1].oneShot);
    // The source's volume times the shot's own: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(source.plays()[1].volume, 0.25f);
    EXPECT_EQ(log.count("audio: play Click on Sound"), 2);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(source.clipPlaying()) << "one-shots are not the source's clip";
}

TEST(AudioSource, ClipPlaysForItsLengthOfGameTimeAndStopEndsIt) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    auto& source = rt.createObject("Music").addComponent<AudioSource>();
    source.setPlayOnAwake(false);
    source.setClip(clip("Song", 1.0));
    source.play();
    driver.runFrames(5);
    EXPECT_TRUE(source.isPlaying());
    Time::setTimeScale(0); // game time stands still, and so does the clip
    // Two seconds of real time, twice the clip's length, so a clip that ran on real time would
    // have ended here.
    driver.runFrames(20);
    EXPECT_TRUE(source.isPlaying());
    Time::setTimeScale(1);
    // Brings the total to 1.1 s of game time, one frame past the end of the clip.
    driver.runFrames(6);
    EXPECT_FALSE(source.isPlaying());
    source.play(); // from the start again
    EXPECT_TRUE(source.isPlaying());
    source.stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, PlayOnAwakePlaysWhenEnabledAndASwitchedOffSourceRefuses) {
    Runtime rt;
    LogCapture log;
    auto& object = rt.createObject("Radio");
    // Off before the component is added, so the clip can be set before playOnAwake acts on it.
    object.setActive(false);
    auto& source = object.addComponent<AudioSource>();
    source.setClip(clip("Tune", 2.0));
    source.play();
    EXPECT_TRUE(source.plays().empty());
    EXPECT_TRUE(log.contains("Cannot play on Radio (AudioSource)"));
    object.setActive(true); // playOnAwake
    ASSERT_EQ(source.plays().size(), 1u);
    EXPECT_FALSE(source.plays()[0].oneShot);
    object.setActive(false);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, NothingToPlayIsSilentAndNoError) {
    Runtime rt;
    LogCapture log;
    auto& source = rt.createObject("Empty").addComponent<AudioSource>();
    source.play();
    // A null clip is allowed: it is neither recorded nor logged as an error.
    source.playOneShot(nullptr);
    EXPECT_TRUE(source.plays().empty());
    EXPECT_FALSE(log.contains("Cannot"));
}

} // namespace

namespace {

TEST(AudioSource, ClipAtAPointPlaysOnItsOwnObjectThatGoesWhenTheClipEnds) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    EXPECT_EQ(AudioSource::playClipAtPoint(nullptr, {0, 0, 0}), nullptr);
    GameObject* o = AudioSource::playClipAtPoint(clip("Pick", 0.35), {1, 2, 3}, 0.69f);
    ASSERT_TRUE(o);
    // The object destroys itself later, so its life is checked through the Ref; the raw pointers
    // must not be used after that.
    Ref<GameObject> shot(o);
    EXPECT_EQ(o->name(), "One shot audio");
    EXPECT_EQ(o->transform().position(), (Vector3{1, 2, 3}));
    auto* source = o->getComponent<AudioSource>();
    ASSERT_EQ(source->plays().size(), 1u);
    EXPECT_FLOAT_EQ(source->plays()[0].volume, 0.69f);
    EXPECT_DOUBLE_EQ(source->plays()[0].length, 0.35);
    EXPECT_EQ(source->spatialBlend(), 1.f) << "heard from where it plays";
    EXPECT_TRUE(source->isPlaying());
    driver.runFrames(3);
    EXPECT_TRUE(shot) << "0.3 s of a 0.35 s clip";
    rt.time().timeScale = 0;
    driver.runFrames(5);
    EXPECT_TRUE(shot) << "game time stands, and the clip with it";
    rt.time().timeScale = 1;
    // From 0.3 s to 0.4 s, past the 0.35 s length, and the object is gone within that same frame.
    driver.runFrames(1);
    EXPECT_FALSE(shot);
}

} // namespace
