// Interface widgets: the image's fill stays within 0..1 however it is written, native size,
// and when a button's click reaches its event list.
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct FieldContext : ReadContext {
    GameObject* resolveObject(std::string_view) override { return nullptr; }
    std::shared_ptr<void> resolveAsset(std::string_view, std::string_view) override {
        return nullptr;
    }
    void defer(std::function<std::string()>) override {}
};

TEST(Image, FillAmountIsClampedWhetherSetInCodeOrReadFromData) {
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
    EXPECT_EQ(f->type->read(f->address(static_cast<Component*>(&image)), Json(7.0), ctx), "");
    EXPECT_EQ(image.fillAmount(), 1.0f);
}

TEST(Image, SetNativeSizeTakesTheSpritesSizeAndKeepsItsOwnWithoutOne) {
    Runtime rt;
    auto& image = rt.createObject("Slogan").addComponent<Image>();
    image.setSize({10, 20});
    image.setNativeSize();
    EXPECT_EQ(image.size(), (Vector2{10, 20}));
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {256, 64};
    image.setSprite(sprite);
    image.setNativeSize();
    EXPECT_EQ(image.size(), (Vector2{256, 64}));
}

struct ClickCase {
    const char* what;
    bool interactable, enabled, objectActive, parentActive;
    bool clicks;
};

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, ReachesTheEventListOnlyWhenInteractableEnabledAndActive) {
    const ClickCase& c = GetParam();
    Runtime rt;
    auto& parent = rt.createObject("Panel");
    auto& object = rt.createObject("Play", &parent.transform());
    auto& button = object.addComponent<Button>();
    int clicks = 0;
    button.onClick().addListener([&] { ++clicks; });
    button.setInteractable(c.interactable);
    button.setEnabled(c.enabled);
    object.setActive(c.objectActive);
    parent.setActive(c.parentActive);
    Clickable& clickable = button;
    EXPECT_EQ(clickable.click(), c.clicks);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClick,
    ::testing::Values(ClickCase{"usable", true, true, true, true, true},
                      ClickCase{"not interactable", false, true, true, true, false},
                      ClickCase{"disabled", true, false, true, true, false},
                      ClickCase{"object inactive", true, true, false, true, false},
                      ClickCase{"parent inactive", true, true, true, false, false}),
    [](const auto& param) {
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
    auto& image = object.addComponent<Image>();
    EXPECT_EQ(button.image(), &image);
}

TEST(EngineTypes, WidgetsAreRegisteredWithTheFieldsSceneFilesUse) {
    registerEngineTypes(Registry::global());
    const Registry& r = Registry::global();
    struct Expect {
        const char* type;
        std::vector<const char*> fields;
    };
    for (const Expect& e : {Expect{"Image", {"sprite", "fillAmount", "raycastTarget", "color"}},
                            Expect{"Text", {"text"}}, Expect{"Button", {"interactable", "onClick"}},
                            Expect{"Animation", {"clip"}},
                            Expect{"AudioSource", {"clip", "volume", "loop", "playOnAwake"}}}) {
        const ComponentInfo* info = r.find(e.type);
        ASSERT_NE(info, nullptr) << e.type;
        for (const char* f : e.fields)
            EXPECT_NE(info->field(f), nullptr) << e.type << "." << f;
        Runtime rt;
        Component& c = rt.createObject("O").attach(info->create(), *info->engineType);
        EXPECT_EQ(c.typeName(), e.type);
    }
}

} // namespace
