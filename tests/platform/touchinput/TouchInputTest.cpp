// The touch-input layer: the stick's axes follow the finger's offset, clamped, and go back to 0
// on letting go or when the stick goes away; the look area gives each frame's movement and 0
// when the finger rests, and leaves a desktop pointer's axes alone; a key button holds its key
// while held and for exactly one frame when tapped, and beside an interface button follows that
// button's press and release from the moment it shows.
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "platform/touchinput/TouchKeyButton.h"
#include "platform/touchinput/TouchLookArea.h"
#include "platform/touchinput/TouchStick.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace platform;

namespace {

class TouchInput : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(0.02);
    }
    // A drag event reaches its receiver in the next frame, and what it feeds counts from the
    // frame after.
    void settle() { frames(2); }
    Runtime rt;
};

TEST_F(TouchInput, TheStickGivesTheFingersOffsetWithinItsRadius) {
    GameObject& stick = rt.createObject("Stick");
    stick.addComponent<TouchStick>().radius = 100;
    Input::beginDrag(stick, {200, 200});
    Input::drag({250, 170});
    settle();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -0.3f);

    Input::drag({200, 500}); // far past the rim: straight up, at full tilt
    settle();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1);

    Input::endDrag({200, 500});
    settle();
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0);

    // Taken away under the finger, the stick lets go too.
    Input::beginDrag(stick, {200, 200});
    Input::drag({300, 200});
    settle();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1);
    stick.setActive(false);
    settle();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0);
}

TEST_F(TouchInput, TheLookAreaGivesEachFramesMovementAndNothingAtRest) {
    GameObject& area = rt.createObject("Look");
    area.addComponent<TouchLookArea>().sensitivity = 0.1f;
    Input::setAxis("Mouse X", 3); // a desktop pointer's value, left alone while the area rests
    frames(3);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 3);

    Input::beginDrag(area, {0, 0});
    Input::drag({10, 0});
    Input::drag({40, -5}); // two moves in one frame add up
    settle();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 4);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -0.5f);
    frames(1); // the finger rests
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 0);
    Input::endDrag({40, -5});
    frames(3);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0);
}

TEST_F(TouchInput, AKeyButtonHoldsItsKeyOrTapsItForOneFrame) {
    GameObject& object = rt.createObject("Pick");
    auto& button = object.addComponent<TouchKeyButton>();
    EXPECT_EQ(button.key, "F");

    ASSERT_TRUE(button.click());
    frames(1);
    EXPECT_TRUE(Input::getKeyDown("F"));
    frames(1);
    EXPECT_FALSE(Input::getKey("F"));
    EXPECT_TRUE(Input::getKeyUp("F"));

    button.press();
    frames(3);
    EXPECT_TRUE(Input::getKey("F"));
    EXPECT_FALSE(Input::getKeyDown("F"));
    button.release();
    frames(1);
    EXPECT_FALSE(Input::getKey("F"));

    // Switched off while held, it lets go; switched off, it takes no taps.
    button.press();
    frames(1);
    object.setActive(false);
    frames(1);
    EXPECT_FALSE(Input::getKey("F"));
    EXPECT_FALSE(button.click());
    frames(1);
    EXPECT_FALSE(Input::getKey("F"));
}

// Beside an interface Button the key follows the button's press and release with no wiring in
// the scene; the click that ends the touch presses nothing more, and a press and release inside
// one frame still hold the key for a whole frame.
TEST_F(TouchInput, AKeyButtonBesideAButtonFollowsItsPressAndRelease) {
    GameObject& object = rt.createObject("Pick");
    auto& uiButton = object.addComponent<Button>();
    object.addComponent<TouchKeyButton>();
    frames(1);
    PointerEventData at{{10, 10}, {0, 0}, {10, 10}};
    // The pointer's release: the button's release, then the click on everything clickable.
    auto lift = [&] {
        uiButton.onPointerUp(at);
        for (auto& c : object.components())
            if (auto* clickable = dynamic_cast<Clickable*>(c.get())) clickable->click();
    };

    uiButton.onPointerDown(at);
    frames(1);
    EXPECT_TRUE(Input::getKeyDown("F"));
    frames(3);
    EXPECT_TRUE(Input::getKey("F"));
    lift();
    frames(1);
    EXPECT_FALSE(Input::getKey("F"));
    EXPECT_TRUE(Input::getKeyUp("F"));
    frames(3);
    EXPECT_FALSE(Input::getKey("F")) << "the click after the release pressed the key again";

    uiButton.onPointerDown(at);
    lift();
    frames(1);
    EXPECT_TRUE(Input::getKeyDown("F"));
    frames(1);
    EXPECT_FALSE(Input::getKey("F"));
    frames(2);
    EXPECT_FALSE(Input::getKey("F"));

    // A plain click with no touch still taps the key.
    ASSERT_TRUE(object.getComponent<TouchKeyButton>()->click());
    frames(1);
    EXPECT_TRUE(Input::getKeyDown("F"));

    // A press on a button as it shows, before its first frame has run, holds the key too.
    GameObject& shown = rt.createObject("Open");
    shown.setActive(false);
    auto& openButton = shown.addComponent<Button>();
    shown.addComponent<TouchKeyButton>().key = "E";
    frames(1);
    shown.setActive(true);
    openButton.onPointerDown(at);
    frames(1);
    EXPECT_TRUE(Input::getKeyDown("E")) << "the press as the button showed was lost";
}

} // namespace
