// What a screen point touches and what a tap, a press or a drag there reaches: drawing order
// inside a canvas and between canvases, images that block, buttons that are switched off,
// groups, labels on buttons, and the begin/drag/end sequence of a drag.
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRaycast.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// One runtime and one journal shared by everything a test builds. The helpers add canvases, images
// and buttons to the runtime, and each button's listeners append a line to the journal, so a test
// can read from it what a touch reached and in which order. The listeners capture this board's
// address, so it has to stay in place while its buttons can still fire.
struct Board {
    Runtime rt;
    std::vector<std::string> journal;

    GameObject& canvas(const char* name, int order = 0,
                       RenderMode mode = RenderMode::ScreenSpaceOverlay) {
        GameObject& o = rt.createObject(name);
        auto& c = o.addComponent<Canvas>();
        c.setSortingOrder(order);
        c.setRenderMode(mode);
        return o;
    }
    /// A 200 x 100 element centred at (cx, cy) pixels of the 1280 x 720 screen.
    GameObject& element(const char* name, GameObject& parent, float cx, float cy) {
        GameObject& o = rt.createObject(name, &parent.transform());
        auto& r = o.addComponent<RectTransform>();
        // The offset is taken from the screen's centre: cx 700 becomes 60, and the element spans x
        // 600 to 800. That matches screen pixels only under a parent centred there too, as Shirt
        // is for Collar.
        r.setAnchoredPosition({cx - 640, cy - 360});
        r.setSizeDelta({200, 100});
        o.addComponent<Image>();
        return o;
    }
    Button& button(const char* name, GameObject& parent, float cx, float cy) {
        auto& b = element(name, parent, cx, cy).addComponent<Button>();
        // The listeners run long after this call, so they keep their own copy of the name, not the
        // caller's pointer.
        std::string n = name;
        b.onClick().addListener([this, n] { journal.push_back(n + " click"); });
        b.onPress().addListener([this, n] { journal.push_back(n + " press"); });
        b.onRelease().addListener([this, n] { journal.push_back(n + " release"); });
        return b;
    }
    // Returns the lines this one tap added, joined by commas. The journal is emptied first, so
    // earlier events are lost. The result is empty both when nothing was hit and when what was hit
    // swallowed the tap.
    std::string tap(Vector2 at) {
        journal.clear();
        UiPointer::tap(at);
        std::string s;
        for (auto& l : journal)
            s += (s.empty() ? "" : ", ") + l;
        return s;
    }
};

TEST(HitTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
    Board b;
    GameObject& low = b.canvas("Low", 5);
    GameObject& high = b.canvas("High", 0); // made later, but sorted below Low
    // The highest sorting order of the three, yet it comes last below: overlay canvases lie above
    // a camera canvas whatever the orders say.
    GameObject& camera = b.canvas("World", 99, RenderMode::ScreenSpaceCamera);
    b.button("A", low, 640, 360);
    // A spans x 540 to 740 and B 600 to 800, so 680 touches both while 560 touches A alone.
    b.button("B", low, 700, 360); // overlaps A's right part, drawn after it
    b.button("H", high, 640, 360);
    b.button("W", camera, 640, 360);
    std::vector<std::string> names;
    for (GameObject* o : raycastAllUi({680, 360}))
        names.push_back(o->name());
    // Topmost first: within Low the later sibling leads, then comes the lower overlay canvas, then
    // the camera canvas.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "H", "W"}));
    EXPECT_EQ(b.tap({680, 360}), "B press, B release, B click");
    EXPECT_EQ(b.tap({560, 360}), "A press, A release, A click");
    EXPECT_EQ(b.tap({10, 10}), "");
    EXPECT_EQ(UiPointer::clickTarget({10, 10}), nullptr);
}

TEST(HitTest, WhatIsOnTopTakesTheTouchEvenWhenItCannotBeClicked) {
    Board b;
    GameObject& c = b.canvas("Canvas");
    b.button("Under", c, 640, 360);
    GameObject& cover = b.element("Cover", c, 640, 360); // a plain image over the button
    EXPECT_EQ(b.tap({640, 360}), "") << "an image above blocks the button";
    cover.getComponent<Image>()->setRaycastTarget(false);
    EXPECT_EQ(b.tap({640, 360}), "Under press, Under release, Under click");

    // Made last, so it lies above both Cover and Under.
    Button& over = b.button("Over", c, 640, 360);
    over.setInteractable(false);
    EXPECT_EQ(b.tap({640, 360}), "") << "a switched-off button swallows the tap";
    over.setEnabled(false); // a disabled component takes nothing: the image alone blocks
    EXPECT_EQ(b.tap({640, 360}), "");
    // An inactive object takes its image out of the hit test as well, which disabling the button
    // alone did not do.
    over.gameObject().setActive(false);
    EXPECT_EQ(b.tap({640, 360}), "Under press, Under release, Under click");

    c.getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(raycastUi({640, 360}), nullptr) << "a canvas switched off is not drawn";
}

TEST(HitTest, GroupsSwitchOffTouchesOrClicksForEverythingBelow) {
    Board b;
    GameObject& c = b.canvas("Canvas");
    b.button("Under", c, 640, 360);
    // The panel has no image of its own. It is a later sibling of Under, so the button inside it
    // is drawn over Under.
    GameObject& panel = b.rt.createObject("Panel", &c.transform());
    auto& group = panel.addComponent<CanvasGroup>();
    Button& over = b.button("Over", panel, 640, 360);

    group.setBlocksRaycasts(false); // the panel lets touches through to what is below
    EXPECT_EQ(b.tap({640, 360}), "Under press, Under release, Under click");
    group.setBlocksRaycasts(true);
    group.setInteractable(false); // the panel takes the touch, but its buttons do nothing
    // The button's own flag was never touched; the answer comes from the group above it.
    EXPECT_FALSE(over.isInteractable());
    EXPECT_EQ(b.tap({640, 360}), "");
    EXPECT_FALSE(over.click()) << "a click by path obeys the group too";

    // Nested groups: alphas multiply, a group that ignores its parents starts afresh.
    group.setInteractable(true);
    group.setAlpha(0.5f);
    // A group on the button's own object counts too, not just those on its ancestors: 0.5 x 0.5 =
    // 0.25.
    auto& inner = over.gameObject().addComponent<CanvasGroup>();
    inner.setAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::combinedAlpha(over.gameObject()), 0.25f);
    group.setInteractable(false);
    // This cuts off the outer group for both questions: alpha is the inner 0.5 alone, and the
    // outer switch no longer reaches the button.
    inner.setIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::combinedAlpha(over.gameObject()), 0.5f);
    EXPECT_TRUE(over.isInteractable());
    inner.setEnabled(false); // a disabled group says nothing
    EXPECT_FALSE(over.isInteractable());
}

TEST(HitTest, ALabelOnAButtonPassesTheTapToIt) {
    Board b;
    GameObject& c = b.canvas("Canvas");
    Button& play = b.button("Play", c, 640, 360);
    GameObject& label = b.rt.createObject("Label", &play.transform());
    auto& r = label.addComponent<RectTransform>();
    // Anchors on the parent's corners with no extra size stretch the label over the whole button,
    // so any touch on the button meets the label first.
    r.setAnchorMin({0, 0});
    r.setAnchorMax({1, 1});
    r.setSizeDelta({0, 0});
    label.addComponent<Text>().setText("Play");
    EXPECT_EQ(raycastUi({640, 360}), &label);
    // The hit itself is the label; the click target is found by going up from it to the button.
    EXPECT_EQ(UiPointer::clickTarget({640, 360}), &play.gameObject());
    EXPECT_EQ(b.tap({640, 360}), "Play press, Play release, Play click");
}

TEST(Pointer, AReleaseAwayFromThePressReleasesWithoutAClick) {
    Board b;
    GameObject& c = b.canvas("Canvas");
    Button& hold = b.button("Hold", c, 300, 360);
    b.button("Other", c, 900, 360);
    b.journal.clear();
    // The press fixes who gets the release: Hold is told to let go although the pointer is over
    // Other by then, and Other hears nothing.
    UiPointer::press({300, 360});
    hold.setInteractable(false); // switched off while held: it is still let go
    EXPECT_EQ(UiPointer::release({900, 360}), nullptr);
    EXPECT_EQ(b.journal, (std::vector<std::string>{"Hold press", "Hold release"}));
    b.journal.clear();
    // The first release ended the press, so there is nobody left to tell.
    EXPECT_EQ(UiPointer::release({900, 360}), nullptr) << "no second release";
    EXPECT_TRUE(b.journal.empty());
}

// Writes each drag call as text: the step, the position, the horizontal move and the x where the
// press began, as in "drag 620,360 d20 from 600". Coordinates are cut to whole numbers to keep the
// expected strings short.
class DragJournal : public Component, public DragHandler {
public:
    // Must be set before a drag begins, since note() writes through it unchecked.
    std::vector<std::string>* journal = nullptr;
    void onBeginDrag(const PointerEventData& d) override { note("begin", d); }
    void onDrag(const PointerEventData& d) override { note("drag", d); }
    void onEndDrag(const PointerEventData& d) override { note("end", d); }

private:
    void note(const char* what, const PointerEventData& d) {
        auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
        journal->push_back(std::string(what) + " " + n(d.position.x) + "," + n(d.position.y) +
                           " d" + n(d.delta.x) + " from " + n(d.pressPosition.x));
    }
};

TEST(Pointer, ADragAtAPointGoesToTheTouchedElementsHandlerFrameByFrame) {
    Board b;
    GameObject& c = b.canvas("Canvas");
    GameObject& shirt = b.element("Shirt", c, 640, 360);
    GameObject& collar = b.element("Collar", shirt, 640, 360); // no handler: the shirt's gets it
    (void)collar;
    auto& h = shirt.addComponent<DragJournal>();
    h.journal = &b.journal;

    UiPointer::beginDrag({600, 360});
    // One move per frame. Each delta counts from the previous point, not from the press: 620 - 600
    // = 20, then 700 - 620 = 80.
    Input::drag({620, 360});
    b.rt.frame(1.0 / 60);
    EXPECT_TRUE(Input::pointerHeld());
    Input::drag({700, 380});
    b.rt.frame(1.0 / 60);
    // Ends where the last move stopped, so the end entry has a delta of 0. Input lets go of the
    // pointer here, and the release below finishes the drag for the handler.
    Input::endDrag({700, 380});
    UiPointer::release({700, 380}, false);
    b.rt.frame(1.0 / 60);
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(b.journal,
              (std::vector<std::string>{"begin 600,360 d0 from 600", "drag 620,360 d20 from 600",
                                        "drag 700,380 d80 from 600", "end 700,380 d0 from 600"}));

    // A drag that begins on nothing reaches no handler but still holds the pointer.
    b.journal.clear();
    UiPointer::beginDrag({10, 10});
    // The pointer now crosses the shirt, but the target was settled where the drag began, so the
    // shirt's handler stays silent.
    Input::drag({600, 360});
    b.rt.frame(1.0 / 60);
    EXPECT_TRUE(Input::pointerHeld());
    Input::endDrag({600, 360});
    b.rt.frame(1.0 / 60);
    EXPECT_TRUE(b.journal.empty());
}

} // namespace
