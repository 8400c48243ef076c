// Interface widgets: the image's fill stays within 0..1 however it is written, native size,
// and when a button's click reaches its event list.
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The least a field reader needs: lookups find nothing and deferred work is dropped. It suits only
// fields that refer to no object or asset, such as the plain numbers read in these tests.
struct FieldContext : ReadContext {
    GameObject* resolveObject(std::string_view) override { return nullptr; }
    std::shared_ptr<void> resolveAsset(std::string_view, std::string_view) override {
        return nullptr;
    }
    void defer(std::function<std::string()>) override {}
};

TEST(Image, FillAmountIsClampedWhetherSetInCodeOrReadFromData) {
    // Several tests register into the same global registry, so doing it again within one process
    // has to be harmless.
    registerEngineTypes(Registry::global());
    Runtime rt;
    auto& image = rt.createObject("Bar").addComponent<Image>();
    image.setFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.setFillAmount(-0.2f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
    image.setFillAmount(0.25f);
    EXPECT_EQ(image.fillAmount(), 0.25f);

    const FieldInfo* f = Registry::global().find("Image")->field("fillAmount");
    ASSERT_NE(f, nullptr);
    FieldContext ctx;
    // Goes in by the registry's route instead of the setter. The field is addressed through the
    // component base, hence the cast. The 7 must still land as 1, so the bound holds for data as
    // well as for code.
    EXPECT_EQ(f->type->read(f->address(static_cast<Component*>(&image)), Json(7.0), ctx), "");
    EXPECT_EQ(image.fillAmount(), 1.0f);
}

TEST(Image, SetNativeSizeTakesTheSpritesSizeAndKeepsItsOwnWithoutOne) {
    Runtime rt;
    GameObject& o = rt.createObject("Slogan");
    auto& image = o.addComponent<Image>();
    // There is no rectangle yet, so this is the image's own size.
    image.setSize({10, 20});
    image.setNativeSize(); // no sprite: the size stays
    EXPECT_EQ(image.size(), (Vector2{10, 20}));
    auto& rect = o.addComponent<RectTransform>();
    // With the anchors apart, the size delta is only added to the share of the parent between them
    // and is not the size itself.
    rect.setAnchorMin({0.2f, 0.2f});
    rect.setAnchorMax({0.8f, 0.8f});
    rect.setSizeDelta({10, 20});
    // Without a sprite the call must leave the rectangle alone.
    image.setNativeSize();
    EXPECT_EQ(rect.sizeDelta(), (Vector2{10, 20}));
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {256, 64};
    image.setSprite(sprite);
    image.setNativeSize();
    // The anchors close up, so the rectangle is the sprite's size whatever the parent's.
    EXPECT_EQ(rect.anchorMax(), (Vector2{0.2f, 0.2f}));
    // With both anchors at 0.2 the parent's share is zero, so the size delta alone gives 256 x 64.
    EXPECT_EQ(image.size(), (Vector2{256, 64}));
    // A bare image (no rectangle) keeps a size of its own.
    GameObject& bare = rt.createObject("Bare");
    auto& plain = bare.addComponent<Image>();
    plain.setSprite(sprite);
    plain.setNativeSize();
    EXPECT_EQ(plain.size(), (Vector2{256, 64}));
}

// One fill setting, a point on the image and whether that point is visible. The point runs from
// 0,0 at the lower left to 1,1 at the upper right.
struct FillCase {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vector2 uv;
    bool shown;
};

TEST(Image, FilledImagesShowOnlyWhatTheirFillCovers) {
    Runtime rt;
    auto& image = rt.createObject("Meter").addComponent<Image>();
    EXPECT_TRUE(image.showsPoint({0.99f, 0.99f})) << "a simple image ignores its fill";
    image.setType(ImageType::Filled);
    using F = FillMethod;
    // Points sit close to the fill's edge where they can: 0.3 from the right covers x from 0.7 up,
    // so 0.71 shows and 0.69 does not. Radial cases compare angles: a clockwise quarter from the
    // bottom spans 90 degrees about the centre; 0.4,0.1 lies about 14 degrees round and shows,
    // while 0.1,0.6 lies about 104 degrees round and does not.
    const FillCase cases[] = {
        {F::Horizontal, 0, true, 0.3f, {0.29f, 0.9f}, true},
        {F::Horizontal, 0, true, 0.3f, {0.31f, 0.9f}, false},
        {F::Horizontal, 1, true, 0.3f, {0.71f, 0.1f}, true}, // from the right
        {F::Horizontal, 1, true, 0.3f, {0.69f, 0.1f}, false},
        {F::Vertical, 0, true, 0.5f, {0.5f, 0.49f}, true},
        {F::Vertical, 1, true, 0.5f, {0.5f, 0.49f}, false},  // from the top
        {F::Horizontal, 0, true, 0.0f, {0.0f, 0.0f}, false}, // empty shows nothing
        {F::Radial360, 0, true, 0.25f, {0.4f, 0.1f}, true},  // from the bottom, clockwise:
        {F::Radial360, 0, true, 0.25f, {0.1f, 0.6f}, false}, // the lower-left quarter first
        {F::Radial360, 0, false, 0.25f, {0.6f, 0.1f}, true}, // counter-clockwise: lower right
        {F::Radial360, 0, false, 0.25f, {0.4f, 0.1f}, false},
        {F::Radial360, 2, true, 0.5f, {0.9f, 0.4f}, true}, // from the top, the right half
        {F::Radial360, 2, true, 0.5f, {0.1f, 0.4f}, false},
        {F::Radial360, 0, true, 0.999f, {0.51f, 0.01f}, true},
        {F::Radial180, 0, true, 0.5f, {0.1f, 0.4f}, true}, // about the bottom edge's middle
        {F::Radial180, 0, true, 0.5f, {0.9f, 0.4f}, false},
        {F::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, true},  // about the lower-left corner,
        {F::Radial90, 0, true, 0.5f, {0.8f, 0.2f}, false}, // sweeping from up to right
        {F::Radial90, 0, false, 0.5f, {0.8f, 0.2f}, true},
        {F::Radial90, 7, true, 0.5f, {0.2f, 0.8f}, true}, // an unknown origin counts as 0
    };
    // One image serves all the rows, so each row sets all four properties and nothing carries over
    // from the row before.
    for (const FillCase& c : cases) {
        image.setFillMethod(c.method);
        image.setFillOrigin(c.origin);
        image.setFillClockwise(c.clockwise);
        image.setFillAmount(c.amount);
        EXPECT_EQ(image.showsPoint(c.uv), c.shown)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin
            << (c.clockwise ? " cw" : " ccw") << " fill " << c.amount << " at " << c.uv.x << ","
            << c.uv.y;
    }
}

TEST(Slider, KeepsItsValueInRangeAndReportsOnlyRealChanges) {
    registerEngineTypes(Registry::global());
    Runtime rt;
    auto& slider = rt.createObject("Gauge").addComponent<Slider>();
    int changes = 0;
    slider.onValueChanged().addListener([&] { ++changes; });
    // The range is still the default 0 to 1, so 1.5 is stored as 1 and counts as the first change.
    slider.setValue(1.5f);
    EXPECT_EQ(slider.value(), 1.0f);
    slider.setValue(7); // still 1: no change, no event
    EXPECT_EQ(changes, 1);
    slider.setValue(-3);
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(changes, 2);
    // The value moves to 0.5 but the listener is not called, so the count stays at 2.
    slider.setValueWithoutNotify(0.5f);
    EXPECT_EQ(changes, 2);

    slider.setMaxValue(10);
    slider.setWholeNumbers(true);
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves up would
    // turn 2.5 into 3.
    for (auto [in, out] : {std::pair{2.4f, 2.0f}, {2.5f, 2.0f}, {3.5f, 4.0f}, {9.7f, 10.0f}}) {
        slider.setValue(in);
        EXPECT_EQ(slider.value(), out) << in;
    }
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1.0f);
    // A range that shrinks under the value, or a value written by a scene file, is kept too.
    slider.setMaxValue(4);
    EXPECT_EQ(slider.value(), 4.0f);
    const FieldInfo* f = Registry::global().find("Slider")->field("value");
    FieldContext ctx;
    // The same bounds hold for a value read through the registry: -2 ends up at the minimum, 0.
    EXPECT_EQ(f->type->read(f->address(static_cast<Component*>(&slider)), Json(-2.0), ctx), "");
    EXPECT_EQ(slider.value(), 0.0f);
}

// One state of a button and its parent, with the outcome expected of a click. The first member
// becomes the test's name.
struct ClickCase {
    const char* what;
    bool interactable, enabled, objectActive, parentActive;
    bool clicks;
};

// Holds no state: each case builds its own runtime and button, so the cases cannot affect each
// other.
class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, ReachesTheEventListOnlyWhenInteractableEnabledAndActive) {
    const ClickCase& c = GetParam();
    Runtime rt;
    auto& parent = rt.createObject("Panel");
    // Placed under the panel so that a parent's state can matter: in the "parent inactive" case
    // the object's own flag stays on and the click must still be refused.
    auto& object = rt.createObject("Play", &parent.transform());
    auto& button = object.addComponent<Button>();
    int clicks = 0;
    button.onClick().addListener([&] { ++clicks; });
    button.setInteractable(c.interactable);
    button.setEnabled(c.enabled);
    object.setActive(c.objectActive);
    parent.setActive(c.parentActive);
    // Clicks through the interface, as a caller that does not know the concrete widget would, so
    // the refusal has to come from behind that call.
    Clickable& clickable = button;
    EXPECT_EQ(clickable.click(), c.clicks);
    // The returned answer and the event must agree: exactly one event for an accepted click, none
    // for a refused one.
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
}

// Each refused case switches off a single condition, so a failure points at the check that broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClick,
    ::testing::Values(ClickCase{"usable", true, true, true, true, true},
                      ClickCase{"not interactable", false, true, true, true, false},
                      ClickCase{"disabled", true, false, true, true, false},
                      ClickCase{"object inactive", true, true, false, true, false},
                      ClickCase{"parent inactive", true, true, true, false, false}),
    [](const auto& param) {
        // GoogleTest allows no spaces in a case name, so "not interactable" becomes
        // "not_interactable". Names must also stay distinct within the suite.
        std::string n = param.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Button, ImageIsTheImageOnTheSameObject) {
    Runtime rt;
    auto& object = rt.createObject("Go");
    auto& button = object.addComponent<Button>();
    EXPECT_EQ(button.image(), nullptr);
    // Added after the button and still found, so the answer is not fixed when the button is
    // created.
    auto& image = object.addComponent<Image>();
    EXPECT_EQ(button.image(), &image);
}

TEST(EngineTypes, WidgetsAreRegisteredWithTheFieldsSceneFilesUse) {
    registerEngineTypes(Registry::global());
    const Registry& r = Registry::global();
    // A type and the fields it must offer, spelled as in the registry. The lists are a minimum: a
    // type with further fields still passes, while a renamed or dropped one fails.
    struct Expect {
        const char* type;
        std::vector<const char*> fields;
    };
    for (const Expect& e :
         {Expect{"Image",
                 {"sprite", "type", "fillMethod", "fillOrigin", "fillClockwise", "fillAmount",
                  "raycastTarget", "color"}},
          Expect{"Text", {"text", "fontSize", "alignment", "raycastTarget"}},
          Expect{"Button", {"interactable", "onClick", "onPress", "onRelease"}},
          Expect{"RectTransform",
                 {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
          Expect{"Canvas", {"renderMode", "sortingOrder", "planeDistance", "fieldOfView"}},
          Expect{"CanvasScaler",
                 {"uiScaleMode", "scaleFactor", "referenceResolution", "matchWidthOrHeight"}},
          Expect{"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
          Expect{
              "Slider",
              {"minValue", "maxValue", "wholeNumbers", "value", "interactable", "onValueChanged"}},
          Expect{"BoxCollider2D", {"offset", "size"}}, Expect{"Animation", {"clip"}},
          Expect{"AudioSource", {"clip", "volume", "loop", "playOnAwake"}}}) {
        const ComponentInfo* info = r.find(e.type);
        // Stops the test here, because the lines below read through the pointer.
        ASSERT_NE(info, nullptr) << e.type;
        for (const char* f : e.fields)
            EXPECT_NE(info->field(f), nullptr) << e.type << "." << f;
        Runtime rt;
        // Goes from name to live component: the entry creates one, an object in a fresh runtime
        // takes it under the entry's engine type, and the component must then report the name it
        // was looked up by.
        Component& c = rt.createObject("O").attach(info->create(), *info->engineType);
        EXPECT_EQ(c.typeName(), e.type);
    }
}

} // namespace
