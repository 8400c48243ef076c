// Sound effects: PlaySound dispatches by the member's name to its own clip, rapid calls
// overlap, the manager's absence or inactivity is silent, and the sound rhythm's game-time
// waits.
#include "engine/log/Log.h"
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/time/Time.h"
#include "presentation/PresentationTypes.h"
#include "presentation/SoundFxManager.h"
#include "presentation/SoundHandling.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The name matters most: it is what the source's play record returns and what the tests compare.
// The length counts only where a clip must not run out by itself.
std::shared_ptr<AudioClip> clip(std::string name, double length = 0.3) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = length;
    return c;
}

// A world with one manager and its source, built fresh in each test. Members are initialised in
// the order they are declared, so rt must stay before driver and object, and object before source.
struct SoundWorld {
    Runtime rt;
    HeadlessDriver driver{rt};
    LogCapture log;
    GameObject& object = rt.createObject("Sound");
    AudioSource& source = object.addComponent<AudioSource>();
    SoundFxManager* manager = nullptr;

    SoundWorld() {
        registerEngineTypes(Registry::global());
        registerPresentationTypes(Registry::global());
        // Switched off while the manager is added and filled, and on again at the end, so it wakes
        // with its source and all its clips in place.
        object.setActive(false);
        manager = &object.addComponent<SoundFxManager>();
        manager->audiosource = &source;
        SoundFxManager& m = *manager;
        m.Click = clip("click");
        m.Jump = clip("jump");
        m.CoinCollect = clip("coin");
        m.GameOver = clip("over");
        m.Whop = clip("whop");
        m.Magnet = clip("magnet");
        m.SavePower = clip("power");
        m.JetPack = clip("jet");
        m.Hit = clip("hit");
        m.CatCar = clip("car");
        m.CountDown = clip("count");
        object.setActive(true);
    }
    // Clip names in the order they were played, repeats included.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (auto& p : source.plays())
            out.push_back(p.clip);
        return out;
    }
};

TEST(SoundFxManager, EachMemberPlaysItsOwnSlotOnceAsAOneShot) {
    SoundWorld w;
    // Listed in the numeric order of SoundName, 0 to 10. The loop casts plain numbers, so a member
    // moved or inserted in the middle shows up as a shifted name.
    const std::vector<std::string> expected = {"click", "jump", "coin", "over", "whop", "magnet",
                                               "power", "jet",  "hit",  "car",  "count"};
    for (int n = 0; n <= 10; ++n)
        w.manager->PlaySound(static_cast<SoundName>(n));
    EXPECT_EQ(w.played(), expected);
    for (auto& p : w.source.plays()) {
        EXPECT_TRUE(p.oneShot);
        EXPECT_FLOAT_EQ(p.volume, 1.0f);
    }
}

TEST(SoundFxManager, TwoClicksInOneFrameOverlapAndPlayWhileTimeIsFrozen) {
    SoundWorld w;
    Time::setTimeScale(0);
    w.manager->PlaySound(SoundName::Click);
    w.manager->PlaySound(SoundName::Click);
    EXPECT_EQ(w.played(), (std::vector<std::string>{"click", "click"}));
    // The log is checked beside the play record, so both must show two separate plays and neither
    // may merge them.
    EXPECT_EQ(w.log.count("audio: play click on Sound"), 2);
}

TEST(SoundFxManager, TheInstanceIsTheNewestManagerAndTestsAbsentOnceDestroyed) {
    SoundWorld w;
    EXPECT_EQ(SoundFxManager::instance.get().get(), w.manager);
    auto& other = w.rt.createObject("Sound2").addComponent<SoundFxManager>();
    EXPECT_EQ(SoundFxManager::instance.get().get(), &other);
    w.rt.destroy(other.gameObject());
    // The destroyed manager is gone only once a frame has run. The first manager is still alive
    // then, but the instance does not fall back to it.
    w.driver.runFrames(1);
    EXPECT_FALSE(SoundFxManager::instance.get());
}

TEST(SoundFxManager, AnInactiveManagerAnEmptySlotOrNoSourcePlayNothingQuietly) {
    SoundWorld w;
    w.object.setActive(false);
    w.manager->PlaySound(SoundName::Click);
    w.object.setActive(true);
    // The three causes come one after another. The object is active again by now, so only the
    // empty slot can keep this call silent; the last call has a filled slot but no source.
    w.manager->Hit = nullptr;
    w.manager->PlaySound(SoundName::Hit);
    w.manager->audiosource = nullptr;
    w.manager->PlaySound(SoundName::Click);
    EXPECT_TRUE(w.played().empty());
    for (auto& r : w.log.records())
        EXPECT_NE(r.level, LogLevel::Error) << r.text;
}

TEST(SoundFxManager, ANumberThatIsNoMemberIsAnErrorLine) {
    SoundWorld w;
    // The members end at 10, so 42 matches no slot. Unlike an empty slot, this must leave an error
    // line naming the number.
    w.manager->PlaySound(static_cast<SoundName>(42));
    EXPECT_TRUE(w.played().empty());
    EXPECT_TRUE(w.log.contains("Sound (SoundFxManager): cannot play sound 42"));
}

TEST(SoundHandling, StopsAtThreeSecondsPlaysAgainAtSixAndItsWaitsFreezeWithTime) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    registerPresentationTypes(Registry::global());
    auto& o = rt.createObject("Fountain");
    o.setActive(false);
    auto& source = o.addComponent<AudioSource>();
    // A clip of 100 seconds, looped, cannot end within the test, so any silence comes from the
    // rhythm.
    source.setClip(clip("water", 100));
    source.setLoop(true);
    o.addComponent<SoundHandling>();
    o.setActive(true); // plays on awake
    driver.runSeconds(2.95);
    EXPECT_TRUE(source.isPlaying());
    Time::setTimeScale(0);
    // Five frozen seconds would carry the wait well past its three-second mark if it ran on real
    // time. Game time stands at about 2.95 throughout.
    driver.runSeconds(5);
    EXPECT_TRUE(source.isPlaying());
    Time::setTimeScale(1);
    // Game time goes to about 3.15, just past the stop; the next 2.8 seconds lead to about 5.95,
    // still silent, and the last 0.2 to about 6.15, past the restart.
    driver.runSeconds(0.2);
    EXPECT_FALSE(source.isPlaying());
    driver.runSeconds(2.8);
    EXPECT_FALSE(source.isPlaying());
    driver.runSeconds(0.2);
    EXPECT_TRUE(source.isPlaying());
    // One play on awake and one from the rhythm.
    EXPECT_EQ(source.plays().size(), 2u);
}

TEST(SoundHandling, IsNotRestartedWhenTheObjectComesBack) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    auto& o = rt.createObject("Fountain");
    o.setActive(false);
    auto& source = o.addComponent<AudioSource>();
    source.setClip(clip("water", 100));
    o.addComponent<SoundHandling>();
    o.setActive(true);
    driver.runFrames(2);
    o.setActive(false);
    o.setActive(true); // plays on awake again, and the rhythm stays stopped
    // Four seconds lie between the stop at three and the replay at six. A rhythm started anew
    // would be silent now, so a playing source proves that it was not.
    driver.runSeconds(4);
    EXPECT_TRUE(source.isPlaying());
}

TEST(SoundHandling, WithoutAnAudioSourceItSaysSo) {
    Runtime rt;
    HeadlessDriver driver(rt);
    LogCapture log;
    rt.createObject("Mute").addComponent<SoundHandling>();
    driver.runFrames(1);
    EXPECT_TRUE(log.contains("Mute (SoundHandling): no AudioSource on this object"));
}

} // namespace
