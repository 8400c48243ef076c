// Dragging an item onto its place and scrubbing the body with soap, on interface scenes built in
// code, and what the item does when its canvas is missing.
#include "engine/assets/Material.h"
#include "engine/registry/Registry.h"
#include "engine/ui/UiLayout.h"
#include "game/LevelModel2.h"
#include "player/Drag_Element.h"
#include "player/PlayerTypes.h"
#include "player/Soap_Handler.h"
#include "tests/player/DragBoard.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace engine;
using test::Board;

namespace {

// --- Dragging an item onto its place -------------------------------------------------------

struct ItemBoard : Board {
    GameObject& target = element("Baby", 1040, 360, 200);
    GameObject& shirtObject = element("Shirt", 240, 360, 100, nullptr, false);
    Drag_Element& shirt = shirtObject.addComponent<Drag_Element>();
    int reports = 0;

    explicit ItemBoard(bool withCanvas = true) {
        shirt.m_Collider = shirtObject.getComponent<BoxCollider2D>();
        shirt.Container = target.getComponent<BoxCollider2D>();
        shirt.OtherFunctions.addListener([this] { ++reports; });
        if (withCanvas) setCanvas(shirt, canvas);
        shirtObject.setActive(true);
        driver.runFrames(1); // start: the item remembers where it was laid out
    }
    // The canvas is scene data: set through the registry's field, as a scene file does.
    static void setCanvas(Drag_Element& d, Canvas& c) {
        registerPlayerTypes(Registry::global());
        const FieldInfo* f = Registry::global().find("Drag_Element")->field("canvas");
        *static_cast<Ref<Canvas>*>(f->address(static_cast<Component*>(&d))) = &c;
    }
};

struct DragCase {
    const char* name;
    bool dress_trig;
    float releaseX; // screen x where the finger lets go
    int reports;    // frames of the drag in which the item overlapped its target
    bool staysOnTarget;
};

class ItemDrag : public testing::TestWithParam<DragCase> {};

TEST_P(ItemDrag, ReportsWhileOverlappingAndEitherStaysOrGoesBack) {
    const DragCase& c = GetParam();
    ItemBoard b;
    b.shirt.dress_trig = c.dress_trig;
    // Ten movements of 80 px (or less): the item's box meets the target's from x = 890 on.
    b.drag(b.shirtObject, {240, 360}, {c.releaseX, 360}, 10);
    b.driver.runFrames(5);
    EXPECT_EQ(b.reports, c.reports);
    EXPECT_EQ(b.shirt.inTrigger, c.staysOnTarget);
    EXPECT_EQ(b.shirtObject.getComponent<Image>()->enabled(), !c.staysOnTarget);
    Vector2 at = Board::anchored(b.shirtObject);
    Vector2 expected = c.staysOnTarget ? Vector2{c.releaseX - 640, 0} : Vector2{-400, 0};
    EXPECT_NEAR(at.x, expected.x, 1e-3);
    EXPECT_NEAR(at.y, expected.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemDrag,
                         testing::Values(DragCase{"ReleasedOnTarget", false, 1040, 2, true},
                                         DragCase{"ReleasedShortOfTarget", false, 700, 0, false},
                                         DragCase{"DressReleasedOnTarget", true, 1040, 2, false},
                                         DragCase{"DressReleasedShort", true, 700, 0, false}),
                         [](const testing::TestParamInfo<DragCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(DragElement, AnItemThatReachedItsPlaceIsNeverSentBackByALaterDrag) {
    ItemBoard b;
    b.drag(b.shirtObject, {240, 360}, {1040, 360}, 2);
    ASSERT_TRUE(b.shirt.inTrigger);
    b.drag(b.shirtObject, {1040, 360}, {300, 360}, 2);
    EXPECT_NEAR(Board::anchored(b.shirtObject).x, 300 - 640, 1e-3);
}

TEST(DragElement, AnItemLaidOutOverItsTargetReportsEveryFrameBeforeAnyDrag) {
    ItemBoard b;
    b.shirtObject.getComponent<RectTransform>()->setAnchoredPosition({400, 0});
    b.reports = 0;
    b.driver.runFrames(3);
    EXPECT_EQ(b.reports, 3);
    EXPECT_TRUE(b.shirt.inTrigger);
}

TEST(DragElement, WithoutACanvasSaysSoOnceAndTheRestStillWorks) {
    ItemBoard b(false);
    ASSERT_EQ(b.errors(), 1);
    EXPECT_NE(b.log.records().back().text.find("Canvas/Shirt (Drag_Element): canvas is empty"),
              std::string::npos)
        << b.log.records().back().text;
    Input::beginDrag(b.shirtObject, {240, 360});
    Input::drag({700, 360});
    b.driver.runFrames(3);
    EXPECT_NEAR(Board::anchored(b.shirtObject).x, -400, 1e-3); // it cannot follow the finger
    // Laid over its target by the scene, it still reports and takes its place.
    b.shirtObject.getComponent<RectTransform>()->setAnchoredPosition({400, 0});
    b.driver.runFrames(2);
    EXPECT_EQ(b.reports, 2);
    EXPECT_TRUE(b.shirt.inTrigger);
    EXPECT_EQ(b.errors(), 1);
}

// --- Scrubbing with soap -------------------------------------------------------------------

struct SoapBoard : Board {
    GameObject& body = element("Body", 900, 360, 300);
    GameObject& foam = make("Foam", nullptr, false);
    GameObject& soapObject = element("Soap", 200, 200, 80, nullptr, false);
    Soap_Handler& soap = soapObject.addComponent<Soap_Handler>();
    std::shared_ptr<Material> skin = std::make_shared<Material>();
    std::shared_ptr<Texture> dirty = std::make_shared<Texture>();
    std::shared_ptr<Texture> clean = std::make_shared<Texture>();
    int completions = 0;

    SoapBoard() {
        driver.setStep(0.25);
        skin->setMainTexture(dirty);
        soap.m_Collider = soapObject.getComponent<BoxCollider2D>();
        soap.Container = body.getComponent<BoxCollider2D>();
        soap._mat = skin;
        soap._tex = clean;
        soap.bubble = &foam;
        soap.interpolationPeriod = 4;
        soap.OtherFunctions.addListener([this] { ++completions; });
        soapObject.setActive(true);
        driver.runFrames(1);
    }
    /// Starts a drag and moves the soap onto the body in one movement (scrubbing that frame).
    void scrubStart() {
        Input::beginDrag(soapObject, {200, 200});
        Input::drag({900, 360});
        driver.runFrames(1);
    }
    void release() {
        Input::endDrag({900, 360});
        driver.runFrames(1);
    }
};

TEST(SoapHandler, CleansHalfwayThenCompletesAtThePeriodAndAgainEveryFrameAfter) {
    SoapBoard b;
    b.scrubStart(); // 0.25 s
    EXPECT_TRUE(b.foam.activeSelf());
    b.driver.runFrames(6); // 1.75 s
    EXPECT_EQ(b.skin->mainTexture(), b.dirty);
    b.driver.runFrames(1); // 2 s
    EXPECT_EQ(b.skin->mainTexture(), b.clean);
    EXPECT_EQ(b.skin->texture(Material::kEmissionMap), nullptr);
    b.driver.runFrames(7); // 3.75 s
    EXPECT_EQ(b.completions, 0);
    b.driver.runFrames(1); // 4 s
    EXPECT_EQ(b.skin->texture(Material::kEmissionMap), b.clean);
    EXPECT_EQ(b.completions, 1);
    b.driver.runFrames(2);
    EXPECT_EQ(b.completions, 3);
    b.release();
    EXPECT_FALSE(b.foam.activeSelf());
    EXPECT_EQ(b.completions, 3);
}

TEST(SoapHandler, CountsOnlyWhileDraggedOverTheBodyAndRestartsWhenReactivated) {
    SoapBoard b;
    b.scrubStart();
    b.driver.runFrames(5); // 1.5 s scrubbed
    b.release();           // let go on the body: the soap stays there, scrubbing nothing
    EXPECT_NEAR(Board::anchored(b.soapObject).x, 900 - 640, 1e-3);
    b.driver.runFrames(8);
    Input::beginDrag(b.soapObject, {900, 360});
    Input::drag({200, 200}); // dragged off the body: nothing counts
    b.driver.runFrames(8);
    Input::drag({900, 360});
    b.driver.runFrames(1); // 1.75 s in all
    EXPECT_EQ(b.skin->mainTexture(), b.dirty);
    b.driver.runFrames(1); // 2 s: clean
    EXPECT_EQ(b.skin->mainTexture(), b.clean);
    b.release();

    b.skin->setMainTexture(b.dirty);
    b.soapObject.setActive(false);
    b.soapObject.setActive(true); // a fresh start of the count
    b.scrubStart();
    b.driver.runFrames(6); // 1.75 s
    EXPECT_EQ(b.skin->mainTexture(), b.dirty);
    b.driver.runFrames(1);
    EXPECT_EQ(b.skin->mainTexture(), b.clean);
}

struct TickCase {
    const char* name;
    int done, total;
    bool listHidesSoap;
    bool tickShown;
};

class SoapTick : public testing::TestWithParam<TickCase> {};

TEST_P(SoapTick, ShowsOnlyWhenAllTasksAreDoneAndTheListSwitchedTheSoapOff) {
    const TickCase& c = GetParam();
    SoapBoard b;
    auto& tasks = b.make("Tasks").addComponent<LevelModel2>();
    tasks.total_tasks = c.total;
    tasks.task_counter = c.done;
    GameObject& tick = b.make("Tick", nullptr, false);
    b.soap.tick = &tick;
    b.soap.interpolationPeriod = 0.1f;
    if (c.listHidesSoap) b.soap.OtherFunctions.addListener([&b] { b.soapObject.setActive(false); });
    b.scrubStart();
    EXPECT_EQ(b.completions, 1);
    EXPECT_EQ(tick.activeSelf(), c.tickShown);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoapTick,
                         testing::Values(TickCase{"AllDoneSoapHidden", 3, 3, true, true},
                                         TickCase{"AllDoneSoapStays", 3, 3, false, false},
                                         TickCase{"TasksLeftSoapHidden", 2, 3, true, false}),
                         [](const testing::TestParamInfo<TickCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(SoapHandler, OnACameraCanvasTheSoapLandsUnderTheFingerOnTheBodysPlane) {
    SoapBoard b;
    b.canvas.setRenderMode(RenderMode::ScreenSpaceCamera);
    b.body.transform().setLocalPosition({0, 0, 200}); // the body lies behind the canvas plane
    Input::beginDrag(b.soapObject, {200, 200});
    Input::drag({1000, 500});
    b.driver.runFrames(1);
    auto at = b.soapObject.getComponent<RectTransform>()->worldPosition();
    EXPECT_NEAR(at.z, 200, 1e-3);
    Vector2 local;
    ASSERT_TRUE(screenPointToLocalPointInRectangle(b.soapObject, {1000, 500}, local));
    EXPECT_NEAR(local.x, 0, 1e-2);
    EXPECT_NEAR(local.y, 0, 1e-2);
}

} // namespace
