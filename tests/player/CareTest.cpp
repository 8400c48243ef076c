// Stroking the hair, holding the shower tap and the blinking guidance footprints, on scenes built
// in code, with what each does with missing or odd scene data.
#include "engine/assets/Material.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"
#include "player/footprints_blinking.h"
#include "player/shower_tap.h"
#include "player/touch_hair.h"
#include "tests/player/DragBoard.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using test::Board;

namespace {

// --- Stroking the hair ---------------------------------------------------------------------

struct HairBoard : Board {
    // Starts inactive so the constructor can fill in the component's fields first; each test then
    // switches it on itself, once its own changes are made.
    GameObject& hairObject = element("Hair", 640, 500, 300, nullptr, false);
    touch_hair& hair = hairObject.addComponent<touch_hair>();
    GameObject& progressObject = element("Progress", 640, 100, 100);
    Image& progress = *progressObject.getComponent<Image>();
    GameObject& sourceObject = make("Voice");
    AudioSource& source = sourceObject.addComponent<AudioSource>();
    GameObject& hand = make("Hand", nullptr, false);
    // Done begins hidden and Comb begins shown, the reverse of what completion leaves, so either
    // change is visible to a test.
    GameObject& done = make("Done", nullptr, false);
    GameObject& comb = make("Comb");
    std::shared_ptr<AudioClip> ding = std::make_shared<AudioClip>();
    std::shared_ptr<AudioClip> hint = std::make_shared<AudioClip>();

    HairBoard() {
        ding->name = "ding";
        hint->name = "brush her hair";
        progress.setFillAmount(0);
        hair.filler = {&progress};
        hair.hand = &hand;
        hair.Audio_Source = &source;
        hair.my_clip = ding;
        hair.voice_over = hint;
        // One list has its empty entry first and the other has it last. The full run below still
        // expects Done shown, Comb hidden and no error logged, so an empty entry must neither stop
        // a list nor be reported.
        hair.enableobjectaftercomplete = {nullptr, &done};
        hair.disableobjectaftercomplete = {&comb, nullptr};
    }
    // Sends one drag movement per frame, with x alternating between 640 and 641. Input::beginDrag
    // must have been called on the hair beforehand.
    void strokes(int n) {
        for (int k = 0; k < n; ++k) {
            Input::drag({640.0f + static_cast<float>(k % 2), 500});
            driver.runFrames(1);
        }
    }
    // Counts by clip name, so the hint that is played on activation is not mistaken for a
    // completion sound.
    int dings() const {
        int n = 0;
        for (auto& p : source.plays())
            n += p.clip == "ding";
        return n;
    }
};

TEST(TouchHair, TwoHundredFiftyStrokesFillItAndEveryStrokeAfterRepeatsTheDone) {
    HairBoard b;
    b.hairObject.setActive(true);
    Input::beginDrag(b.hairObject, {640, 500});
    b.strokes(249);
    EXPECT_LT(b.progress.fillAmount(), 1);
    EXPECT_EQ(b.dings(), 0);
    EXPECT_FALSE(b.done.activeSelf());
    b.strokes(1);
    // Compared exactly, not within a tolerance: 249 strokes must stay below 1 and the 250th must
    // land on 1 itself.
    EXPECT_EQ(b.progress.fillAmount(), 1);
    EXPECT_EQ(b.dings(), 1);
    EXPECT_TRUE(b.done.activeSelf());
    EXPECT_FALSE(b.comb.activeSelf());
    // Hidden again by hand, so that seeing it active after one more stroke proves the completion
    // list ran a second time.
    b.done.setActive(false);
    b.strokes(1);
    EXPECT_EQ(b.dings(), 2);
    EXPECT_TRUE(b.done.activeSelf());
    EXPECT_EQ(b.errors(), 0);
}

TEST(TouchHair, SpeaksItsHintAndShowsTheHandForTwoPointNineSecondsOfGameTime) {
    HairBoard b;
    b.driver.setStep(0.05);
    b.hairObject.setActive(true);
    // No frame has run yet, so the hint has to start during setActive itself.
    ASSERT_EQ(b.source.plays().size(), 1u);
    EXPECT_EQ(b.source.plays()[0].clip, "brush her hair");
    EXPECT_FALSE(b.source.plays()[0].oneShot);
    EXPECT_EQ(b.source.clip(), b.hint);
    EXPECT_TRUE(b.hand.activeSelf());
    // At 0.05 s a frame, 2.85 s is 57 frames and the next 0.1 s brings it to 2.95 s, so the two
    // checks sit on either side of 2.9 s without depending on the exact frame.
    b.driver.runSeconds(2.85);
    EXPECT_TRUE(b.hand.activeSelf());
    b.driver.runSeconds(0.1);
    EXPECT_FALSE(b.hand.activeSelf());

    // Without a hint clip the source is left alone; the hand still shows.
    b.hairObject.setActive(false);
    b.hair.voice_over = nullptr;
    b.hairObject.setActive(true);
    // Still the one play from the first activation.
    EXPECT_EQ(b.source.plays().size(), 1u);
    EXPECT_TRUE(b.hand.activeSelf());
}

TEST(TouchHair, WithoutAProgressImageSaysSoOnceAndNothingCompletes) {
    HairBoard b;
    // The list holds one entry, but it is empty. The 300 strokes go well past the 250 that would
    // complete, and the error must still be logged once, not per stroke.
    b.hair.filler = {nullptr};
    b.hairObject.setActive(true);
    Input::beginDrag(b.hairObject, {640, 500});
    b.strokes(300);
    EXPECT_EQ(b.errors(), 1);
    EXPECT_EQ(b.dings(), 0);
    EXPECT_TRUE(b.comb.activeSelf());
}

// --- Holding the shower tap ----------------------------------------------------------------

TEST(ShowerTap, FillsWhileHeldOnGameTimeAndRunsItsListEveryFrameOnAFullGauge) {
    Board b;
    // With a speed of 0.25 a frame adds 0.25 * 0.25 = 0.0625, so 8 held frames give 0.5 and 16
    // fill the gauge. These steps are exact in binary, so the filling frame is not blurred by
    // rounding.
    b.driver.setStep(0.25);
    auto& gauge = b.element("Gauge", 640, 100, 100).addComponent<Slider>();
    auto& tap = b.make("Tap").addComponent<shower_tap>();
    tap._Slider = &gauge;
    tap.Filler_speed = 0.25f;
    int runs = 0;
    tap.OtherFunctions.addListener([&runs] { ++runs; });

    tap.Set_val(1);
    b.driver.runFrames(8); // 2 s
    tap.Set_val(0);
    b.driver.runFrames(8);
    EXPECT_FLOAT_EQ(gauge.value(), 0.5f); // letting go keeps the gauge
    // Frames keep running with the tap held, but game time stands still, so the gauge must too.
    Time::setTimeScale(0);
    tap.Set_val(1);
    b.driver.runFrames(8);
    EXPECT_FLOAT_EQ(gauge.value(), 0.5f);
    Time::setTimeScale(1);
    // 0.5 + 7 * 0.0625 = 0.9375, one frame short of full.
    b.driver.runFrames(7); // 3.75 s held in all
    EXPECT_EQ(runs, 0);
    b.driver.runFrames(1);
    EXPECT_FLOAT_EQ(gauge.value(), 1);
    EXPECT_EQ(runs, 1);
    // The tap is still held on a full gauge, so three more frames add three runs to the first.
    b.driver.runFrames(3);
    EXPECT_EQ(runs, 4);
    tap.Set_val(0);
    b.driver.runFrames(3);
    EXPECT_EQ(runs, 4);
}

// --- Guidance footprints -------------------------------------------------------------------

struct FootBoard : Board {
    GameObject& trailObject = make("Trail", nullptr, false);
    footprints_blinking& trail = trailObject.addComponent<footprints_blinking>();
    std::vector<MeshRenderer*> feet;
    std::shared_ptr<Material> left = named("Left"), leftLit = named("LeftLit");
    std::shared_ptr<Material> right = named("Right"), rightLit = named("RightLit");

    explicit FootBoard(int count) {
        driver.setStep(0.05);
        for (int i = 0; i < count; ++i) {
            auto& r = make("Foot" + std::to_string(i), &trailObject).addComponent<MeshRenderer>();
            // Even indexes are left feet and odd ones right, so footprints 0 and 1 form the first
            // pair.
            r.setSharedMaterial(i % 2 ? right : left);
            feet.push_back(&r);
            trail.footprints.emplace_back(&r);
        }
        trail.matLeft = {left, leftLit};
        trail.matRight = {right, rightLit};
    }
    static std::shared_ptr<Material> named(const char* name) {
        auto m = std::make_shared<Material>();
        m->name = name;
        return m;
    }
    /// Which footprints wear a lit material, as "0 1" and so on.
    std::string lit() const {
        std::string s;
        for (std::size_t i = 0; i < feet.size(); ++i) {
            // Compares the material objects themselves, so a renderer must be given the very
            // material from the lists, not a copy, to count as lit.
            auto m = feet[i]->sharedMaterial();
            if (m == leftLit || m == rightLit) s += (s.empty() ? "" : " ") + std::to_string(i);
        }
        return s;
    }
};

TEST(FootprintsBlinking, PairsLightUpInWalkingOrderRoundAndRound) {
    FootBoard b(6);
    b.trailObject.setActive(true);
    // A pair's turn lasts 0.35 s. Sampling at 0.175, 0.525, 0.875 s and so on keeps clear of the
    // changeovers, whichever way a part frame is rounded.
    b.driver.runSeconds(0.175); // samples half-way through each pair's turn
    std::vector<std::string> seen;
    for (int k = 0; k < 5; ++k) {
        seen.push_back(b.lit());
        b.driver.runSeconds(0.35);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0 1", "2 3", "4 5", "0 1", "2 3"}));
    // By now 1.925 s have passed and the third pair has its turn, so the first pair must be back
    // in its plain materials.
    EXPECT_EQ(b.feet[0]->sharedMaterial(), b.left);
    EXPECT_EQ(b.feet[1]->sharedMaterial(), b.right);
}

TEST(FootprintsBlinking, AnOddLastFootprintIsLeftOutAndNoneOrBadMaterialsBlinkNothing) {
    // Footprint 4 has no partner, so the cycle is two pairs long and returns to the first after
    // 0.7 s.
    FootBoard odd(5);
    odd.trailObject.setActive(true);
    odd.driver.runSeconds(0.175);
    std::vector<std::string> seen;
    for (int k = 0; k < 4; ++k) {
        seen.push_back(odd.lit());
        odd.driver.runSeconds(0.35);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0 1", "2 3", "0 1", "2 3"}));

    FootBoard none(0); // must not hang the frame
    none.trailObject.setActive(true);
    none.driver.runSeconds(1);
    EXPECT_EQ(none.errors(), 0);

    FootBoard bad(4);
    // The right side lacks its lit material while the left side is complete; even so, no left
    // footprint may light up, and the error comes once in a whole second of frames.
    bad.trail.matRight = {bad.right};
    bad.trailObject.setActive(true);
    bad.driver.runSeconds(1);
    EXPECT_EQ(bad.lit(), "");
    EXPECT_EQ(bad.errors(), 1);
}

TEST(FootprintsBlinking, StopsWithItsObjectAndStartsOverFromTheFirstPair) {
    FootBoard b(6);
    b.trailObject.setActive(true);
    b.driver.runSeconds(0.5); // the second pair is lit
    ASSERT_EQ(b.lit(), "2 3");
    b.trailObject.setActive(false);
    // Checked before another frame runs: switching the object off must itself put the plain
    // materials back.
    EXPECT_EQ(b.lit(), "");
    // Long enough for more than five turns, so a blink still running on the inactive object would
    // show up.
    b.driver.runSeconds(2);
    EXPECT_EQ(b.lit(), "");
    b.trailObject.setActive(true);
    // Again without a frame in between: the first pair lights during activation, and the cycle
    // does not resume at the second pair, where it was stopped.
    EXPECT_EQ(b.lit(), "0 1");
}

} // namespace
