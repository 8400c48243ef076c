// Where elements land on the screen: anchors, pivots and sizes against the canvas across screen
// sizes and scaling modes, nesting with scale, the screen-to-rectangle projection (overlay and
// camera canvases), moving an element to a world point, and flat boxes' world bounds.
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

#include <cctype>
#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks layout by building small object trees in a Runtime and comparing the results with
// positions worked out by hand. The parameterized test runs a table of anchor, pivot and scaling
// cases through placeElement; the plain tests cover nesting, elements without a canvas, projection
// from screen points and collider bounds. Screen coordinates have their origin at the lower left
// with y going up, while element sizes and offsets are in canvas units, which the scale factor
// turns into pixels. Unless a test sets the screen size, its numbers rest on 1280 by 720.
constexpr float kEps = 1e-3f;

// Uses EXPECT, so a wrong x does not hide a wrong y and the test carries on; the label tells apart
// several calls in one test.
void expectNear(Vector2 got, Vector2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
}

// An aggregate filled by position in the table below, so reordering or inserting a member shifts
// the meaning of every row.
struct LayoutCase {
    const char* what;
    int screenW, screenH;
    ScaleMode mode;
    float factorOrMatch; // the constant factor, or matchWidthOrHeight
    // In canvas units, apart from the anchors and pivot, which are fractions of the parent and of
    // the element itself. sizeDelta is added to the span between the anchors, so it is the plain
    // size when they coincide and a negative margin when they are stretched.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Lower-left corner first, then size, both in screen pixels after scaling.
    Rect onScreen;
};

// An empty fixture that only carries the parameter. The instantiated tests get the suite name
// AnchorsPivotsAndScaling/Layout, which keeps them apart from the plain TEST(Layout, ...) cases
// further down.
class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesTheRectangleOnTheScreen) {
    const LayoutCase& c = GetParam();
    Runtime rt;
    Application::setScreenSize(c.screenW, c.screenH);
    GameObject& root = rt.createObject("Canvas");
    root.addComponent<Canvas>();
    auto& scaler = root.addComponent<CanvasScaler>();
    scaler.setUiScaleMode(c.mode);
    scaler.setReferenceResolution({1280, 720});
    // One number in the row serves both modes, so it has to go to the setter that the row's mode
    // reads.
    if (c.mode == ScaleMode::ConstantPixelSize)
        scaler.setScaleFactor(c.factorOrMatch);
    else
        scaler.setMatchWidthOrHeight(c.factorOrMatch);
    GameObject& o = rt.createObject("Element", &root.transform());
    auto& r = o.addComponent<RectTransform>();
    r.setAnchorMin(c.anchorMin);
    r.setAnchorMax(c.anchorMax);
    r.setPivot(c.pivot);
    r.setAnchoredPosition(c.anchoredPosition);
    r.setSizeDelta(c.sizeDelta);
    auto p = placeElement(o);
    // Must be an ASSERT: the next line dereferences p, which is empty when the element has no
    // placement.
    ASSERT_TRUE(p);
    Rect got = p->screenRect();
    expectNear(got.min, c.onScreen.min, "corner");
    expectNear(got.size, c.onScreen.size, "size");
}

constexpr ScaleMode kConstant = ScaleMode::ConstantPixelSize;
constexpr ScaleMode kScreen = ScaleMode::ScaleWithScreenSize;

// Each corner is (anchor point + anchoredPosition - pivot * size) * factor. For "twice the
// reference by width" the factor is 2560 / 1280 = 2 and the canvas 1280 x 720 units, so x = (640 +
// 100 - 50) * 2 = 1380 and y = (360 - 25) * 2 = 670. With match 0.5 the two ratios blend
// geometrically: 2560 / 1280 = 2 and 360 / 720 = 0.5 give sqrt(2 * 0.5) = 1, where a plain average
// would give 1.25. The stretched row is 1280 - 20 = 1260 wide and starts at 10.
INSTANTIATE_TEST_SUITE_P(AnchorsPivotsAndScaling, Layout,
                         ::testing::Values(LayoutCase{"bottom left",
                                                      1280,
                                                      720,
                                                      kConstant,
                                                      1,
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {10, 20},
                                                      {100, 50},
                                                      {{10, 20}, {100, 50}}},
                                           LayoutCase{"top right, pivot at its own top right",
                                                      1280,
                                                      720,
                                                      kConstant,
                                                      1,
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-10, -20},
                                                      {100, 50},
                                                      {{1170, 650}, {100, 50}}},
                                           LayoutCase{"stretched with a margin",
                                                      1280,
                                                      720,
                                                      kConstant,
                                                      1,
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {-20, -40},
                                                      {{10, 20}, {1260, 680}}},
                                           LayoutCase{"constant factor 2 halves the canvas",
                                                      1280,
                                                      720,
                                                      kConstant,
                                                      2,
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {10, 10},
                                                      {20, 20},
                                                      {{640, 360}, {40, 40}}},
                                           LayoutCase{"twice the reference by width",
                                                      2560,
                                                      1440,
                                                      kScreen,
                                                      0,
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {100, 0},
                                                      {100, 50},
                                                      {{1380, 670}, {200, 100}}},
                                           LayoutCase{"portrait screen matched by height",
                                                      720,
                                                      1280,
                                                      kScreen,
                                                      1,
                                                      {0.5f, 0},
                                                      {0.5f, 0},
                                                      {0.5f, 0},
                                                      {0, 30},
                                                      {90, 45},
                                                      {{280, 53.3333f}, {160, 80}}},
                                           LayoutCase{"portrait screen matched by width",
                                                      720,
                                                      1280,
                                                      kScreen,
                                                      0,
                                                      {0.5f, 1},
                                                      {0.5f, 1},
                                                      {0.5f, 1},
                                                      {0, -100},
                                                      {200, 80},
                                                      {{303.75f, 1178.75f}, {112.5f, 45}}},
                                           LayoutCase{
                                               "wide and low at 0.5 keeps the reference scale",
                                               2560,
                                               360,
                                               kScreen,
                                               0.5f,
                                               {0, 1},
                                               {0, 1},
                                               {0, 1},
                                               {0, 0},
                                               {100, 100},
                                               {{0, 260}, {100, 100}}},
                                           LayoutCase{"stretch follows the scaled canvas",
                                                      1920,
                                                      1080,
                                                      kScreen,
                                                      0,
                                                      {0, 0.5f},
                                                      {1, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {-100, 60},
                                                      {{75, 495}, {1770, 90}}}),
                         [](const auto& param) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, and names must differ within the suite. "bottom
                             // left" becomes bottom_left, and the 0.5 in a description becomes
                             // 0_5, so two descriptions that differ only in punctuation would
                             // clash.
                             std::string s = param.param.what;
                             for (char& ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return s;
                         });

TEST(Layout, NestedElementsFollowTheirParentsRectangleAndScale) {
    Runtime rt;
    GameObject& root = rt.createObject("Canvas");
    root.addComponent<Canvas>();
    GameObject& panel = rt.createObject("Panel", &root.transform());
    auto& pr = panel.addComponent<RectTransform>();
    pr.setAnchorMin({0, 0});
    pr.setAnchorMax({1, 1});
    pr.setSizeDelta({-80, -120}); // 1200 x 600 about the screen's centre
    GameObject& icon = rt.createObject("Icon", &panel.transform());
    auto& ir = icon.addComponent<RectTransform>();
    ir.setAnchorMin({0, 0});
    ir.setAnchorMax({0, 0});
    ir.setPivot({0, 0});
    ir.setSizeDelta({10, 10});
    // The panel leaves 80 / 2 = 40 pixels at the left and 120 / 2 = 60 at the bottom, and the
    // icon's pivot sits in that corner.
    expectNear(placeElement(icon)->screenRect().min, {40, 60}, "unscaled");

    // Scaling the panel about its pivot (the centre) takes the corner twice as far out.
    panel.transform().setLocalScale({2, 2, 1});
    Rect r = placeElement(icon)->screenRect();
    // The unscaled corner lies 600 left of and 300 below the centre (640, 360); doubled, that is
    // 1200 and 600, which puts it off the screen at (-560, -240). Placement does not clamp to the
    // screen.
    expectNear(r.min, {640 - 1200, 360 - 600}, "scaled corner");
    expectNear(r.size, {20, 20}, "scaled size");
    expectNear(ir.rect().size, {10, 10}, "its own units do not scale");

    // Moving to a world point puts the pivot exactly there, whatever the nesting.
    ir.setWorldPosition({100, 50, 0});
    Vector3 at = ir.worldPosition();
    EXPECT_NEAR(at.x, 100, kEps);
    EXPECT_NEAR(at.y, 50, kEps);
}

TEST(Layout, AnElementOutsideAnyCanvasHasNoPlacement) {
    Runtime rt;
    GameObject& o = rt.createObject("Loose");
    o.addComponent<RectTransform>();
    EXPECT_FALSE(placeElement(o));
    // A recognizable non-zero value, so that a failed projection writing zeros into the output
    // would be noticed.
    Vector2 local{7, 7};
    EXPECT_FALSE(screenPointToLocalPointInRectangle(o, {1, 1}, local));
    expectNear(local, {7, 7}, "untouched");
}

// Shared start for the projection and collider tests: a canvas with one child element. Members
// initialize in declaration order, and each reference is built from the ones above it, so rt must
// stay first and the order must hold. The references point into rt's objects and are valid only as
// long as the Scene lives.
struct Scene {
    Runtime rt;
    GameObject& root = rt.createObject("Canvas");
    Canvas& canvas = root.addComponent<Canvas>();
    GameObject& body = rt.createObject("Body", &root.transform());
    RectTransform& rect = body.addComponent<RectTransform>();
};

TEST(Projection, OverlayMapsScreenPixelsStraightIntoTheRectangle) {
    Scene s;
    s.root.addComponent<CanvasScaler>().setScaleFactor(2);
    s.rect.setPivot({0, 0}); // local points are measured from the lower-left corner
    s.rect.setSizeDelta({100, 100});
    s.body.transform().setLocalPosition({0, 0, 250}); // depth does not matter on an overlay
    Vector2 local;
    // With anchors left at their default, the pivot lands on the screen's centre, pixel (640,
    // 360), whatever the pivot's own value.
    ASSERT_TRUE(screenPointToLocalPointInRectangle(s.body, {640, 360}, local));
    expectNear(local, {0, 0}, "the pivot");
    ASSERT_TRUE(screenPointToLocalPointInRectangle(s.body, {740, 300}, local));
    // The point is 100 pixels right of and 60 below the pivot; divided by the factor 2, that is
    // (50, -30) units.
    expectNear(local, {50, -30}, "two pixels a unit");
    // 100 units at factor 2 reach 200 pixels from the pivot, so the corner is (640 + 200, 360 +
    // 200). The edge is inclusive, and one pixel further is outside.
    EXPECT_TRUE(rectangleContainsScreenPoint(s.body, {840, 560})); // the far corner counts
    EXPECT_FALSE(rectangleContainsScreenPoint(s.body, {841, 560}));
}

TEST(Projection, CameraCanvasSeesDeeperElementsInPerspective) {
    Scene s;
    s.canvas.setRenderMode(RenderMode::ScreenSpaceCamera);
    // The eye distance below is worked out from half this angle, so another default would make the
    // expected values wrong rather than the projection.
    ASSERT_EQ(s.canvas.fieldOfView(), 60.0f);
    Vector2 local;
    // On the canvas plane the camera changes nothing.
    ASSERT_TRUE(screenPointToLocalPointInRectangle(s.body, {676, 360}, local));
    expectNear(local, {36, 0}, "on the plane");
    // 100 units behind the plane: the camera is 360 / tan(30°) pixels in front of it, so the
    // ray through a point 36 pixels right of the centre is further out by (eye + 100) / eye.
    s.body.transform().setLocalPosition({0, 0, 100});
    // 360 is half the screen's height and 30 degrees half the field of view, which gives about
    // 623.5. The expected x is then 36 * 723.5 / 623.5, or about 41.8.
    float eye = 360.0f / std::tan(30.0f * 3.14159265f / 180.0f);
    ASSERT_TRUE(screenPointToLocalPointInRectangle(s.body, {676, 360}, local));
    expectNear(local, {36 * (eye + 100) / eye, 0}, "behind the plane");
    // The same element on an overlay canvas is not foreshortened.
    s.canvas.setRenderMode(RenderMode::ScreenSpaceOverlay);
    // The element still sits at depth 100, so only the change of render mode brings the result
    // back to 36.
    ASSERT_TRUE(screenPointToLocalPointInRectangle(s.body, {676, 360}, local));
    expectNear(local, {36, 0}, "overlay");
}

TEST(BoxCollider2D, WorldBoundsFollowTheElementOrTheTransform) {
    Scene s;
    s.root.addComponent<CanvasScaler>().setScaleFactor(2);
    s.rect.setAnchoredPosition({10, 0}); // the pivot 20 pixels right of the centre
    auto& box = s.body.addComponent<BoxCollider2D>();
    box.setSize({40, 20});
    Bounds b = box.bounds();
    // Under a canvas the bounds are in screen pixels: the centre is 640 + 10 * 2 = 660, and the 40
    // x 20 box measures 80 x 40, spanning x from 620 to 700.
    EXPECT_NEAR(b.center.x, 660, kEps);
    EXPECT_NEAR(b.center.y, 360, kEps);
    EXPECT_NEAR(b.size.x, 80, kEps);
    EXPECT_NEAR(b.size.y, 40, kEps);

    // A second box whose left edge touches the first's right edge overlaps it; a pixel more,
    // and it does not.
    GameObject& other = s.rt.createObject("Target", &s.root.transform());
    other.addComponent<RectTransform>().setAnchoredPosition({50, 0}); // centre at 740
    auto& target = other.addComponent<BoxCollider2D>();
    target.setSize({40, 20}); // left edge at 700, as the first box's right edge
    EXPECT_TRUE(box.overlaps(target));
    // Half a unit is one pixel at factor 2, so the target's left edge moves from 700 to 701.
    other.getComponent<RectTransform>()->setAnchoredPosition({50.5f, 0});
    EXPECT_FALSE(box.overlaps(target));
    // Back to the touching position that overlapped before, so that being disabled is the only
    // reason left for the next check to fail to overlap.
    other.getComponent<RectTransform>()->setAnchoredPosition({50, 0});
    target.setEnabled(false);
    EXPECT_FALSE(box.overlaps(target));

    // In the 3D world: the transform's position and scale.
    GameObject& flat = s.rt.createObject("Flat");
    flat.transform().setPosition({10, 0, 5});
    // A negative scale mirrors the box, yet min must stay below max, so the extent has to use the
    // scale's magnitude while the offset keeps its sign.
    flat.transform().setLocalScale({2, -3, 1});
    auto& f = flat.addComponent<BoxCollider2D>();
    f.setOffset({1, 1});
    Bounds fb = f.bounds();
    // The offset is scaled before the position is added: the centre is (10 + 1 * 2, 0 + 1 * -3) =
    // (12, -3). The size is left at its default of 1 x 1, which scales to 2 x 3, giving x from 11
    // to 13 and y from -4.5 to -1.5.
    EXPECT_NEAR(fb.min().x, 11, kEps);
    EXPECT_NEAR(fb.max().x, 13, kEps);
    EXPECT_NEAR(fb.min().y, -4.5f, kEps);
    EXPECT_NEAR(fb.max().y, -1.5f, kEps);
}

} // namespace
