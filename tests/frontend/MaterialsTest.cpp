// A renderer's materials in a real GL context: sub-mesh i drawn with material i, materials past
// the last sub-mesh layered over it, the default where there is none, and the game's dress
// textures drawn as patterns.
#include "WindowWorld.h"
#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>
#include <set>

namespace test {

namespace {

/// A material that shows its colour whatever the light: its emission is the colour.
std::shared_ptr<engine::Material> bright(engine::Color c, bool transparent = false) {
    auto m = std::make_shared<engine::Material>();
    m->setColor(c);
    m->setEmission({c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, 1});
    m->setTransparent(transparent);
    return m;
}

/// Two boxes side by side (left, right): sub-meshes 0 and 1.
std::shared_ptr<engine::Mesh> pairMesh() {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "pair";
    m->parts = {{engine::PrimitiveType::Box, {-0.6f, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                {engine::PrimitiveType::Box, {0.6f, 0, 0}, {0, 0, 0}, {1, 1, 1}}};
    return m;
}

class Materials : public ::testing::Test {
protected:
    void SetUp() override {
        if (!world.window) GTEST_SKIP() << world.skipReason;
        world.frames(1);
        // The menu would cover the middle of the view.
        world.find("Canvas")->setActive(false);
        engine::GameObject& o = world.runtime.createObject("Subject");
        o.transform().setPosition({0, 1.6f, -2});
        o.transform().setLocalScale({0.5f, 0.5f, 0.5f});
        subject = &o.addComponent<engine::MeshRenderer>();
        subject->setMesh(pairMesh());
    }
    /// Where the world point is in the shot, from its top left.
    static std::pair<int, int> onScreen(engine::Vector3 world, const frontend::Pixels& p) {
        engine::Vector3 s = engine::Camera::main()->worldToScreenPoint(world);
        return {static_cast<int>(s.x), p.height - 1 - static_cast<int>(s.y)};
    }
    Rgb at(const frontend::Pixels& p, engine::Vector3 w) {
        auto [x, y] = onScreen(w, p);
        return pixel(p, x, y);
    }

    WindowWorld world{"Room"};
    engine::MeshRenderer* subject = nullptr;
};

const engine::Vector3 kLeft{-0.3f, 1.6f, -2}, kRight{0.3f, 1.6f, -2};

TEST_F(Materials, EachSubMeshHasItsMaterialAndExtraOnesLayerOverTheLast) {
    auto red = bright({1, 0, 0, 1}), blue = bright({0, 0, 1, 1});
    auto greenGlass = bright({0, 1, 0, 0.5f}, true);
    enum Look { Red, Blue, Default, RedUnderGreen, BlueUnderGreen };
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<engine::Material>> materials;
        Look left, right;
    } cases[] = {
        {"one per sub-mesh", {red, blue}, Red, Blue},
        {"the second sub-mesh has none", {red}, Red, Default},
        {"an empty entry", {nullptr, blue}, Default, Blue},
        {"no material at all", {}, Default, Default},
        {"an opaque layer over the last", {red, red, blue}, Red, Blue},
        {"a transparent layer over the last", {red, red, greenGlass}, Red, RedUnderGreen},
        {"the later of two opaque layers shows", {red, blue, red}, Red, Red},
        {"a transparent layer over every opaque one",
         {red, red, greenGlass, blue},
         Red,
         BlueUnderGreen},
        {"a transparent layer, then an opaque one under it",
         {red, blue, greenGlass},
         Red,
         BlueUnderGreen},
    };
    for (const Case& c : cases) {
        subject->setSharedMaterials(c.materials);
        const frontend::Pixels& p = world.shot();
        for (auto [where, look] : {std::pair{kLeft, c.left}, std::pair{kRight, c.right}}) {
            Rgb q = at(p, where);
            std::string label = std::string(c.what) + (where.x < 0 ? ", left" : ", right") + " (" +
                                std::to_string(q.r) + ", " + std::to_string(q.g) + ", " +
                                std::to_string(q.b) + ")";
            switch (look) {
            case Red:
                EXPECT_TRUE(q.r > 180 && q.g < 60 && q.b < 60) << label;
                break;
            case Blue:
                EXPECT_TRUE(q.b > 180 && q.r < 60 && q.g < 60) << label;
                break;
            case Default: // plain white, lit: grey to white, no colour of its own
                EXPECT_TRUE(std::min({q.r, q.g, q.b}) > 40 &&
                            std::max({q.r, q.g, q.b}) - std::min({q.r, q.g, q.b}) < 60)
                    << label;
                break;
            case RedUnderGreen:
                EXPECT_TRUE(q.r > 100 && q.g > 100 && q.b < 60) << label;
                break;
            case BlueUnderGreen:
                EXPECT_TRUE(q.b > 100 && q.g > 100 && q.r < 60) << label;
                break;
            }
        }
    }
    EXPECT_TRUE(world.problems.empty()) << world.problems.front();
}

TEST_F(Materials, CopiesOfAComposedMeshBatchByItsSubMeshes) {
    subject->setSharedMaterials({bright({1, 0, 0, 1}), bright({0, 0, 1, 1})});
    world.frames(2);
    int alone = world.window->figures().drawCalls;
    std::size_t trianglesAlone = world.window->figures().triangles;
    // Three more copies beside it, as far from the camera: the same runs, more instances.
    for (float x : {-1.5f, 1.5f, 2.5f}) {
        engine::GameObject& copy = world.runtime.instantiate(subject->gameObject());
        copy.transform().setPosition({x, 1.6f, -2});
    }
    world.frames(2);
    EXPECT_EQ(world.window->figures().drawCalls, alone);
    EXPECT_GT(world.window->figures().triangles, trianglesAlone);
}

TEST_F(Materials, TheDressTexturesAreDrawnAsPatterns) {
    auto dress = engine::Assets::material("dress");
    ASSERT_TRUE(dress);
    auto box = engine::primitiveMesh(engine::PrimitiveType::Box);
    subject->setMesh(box);
    subject->transform().setLocalScale({1.2f, 1.2f, 1.2f});
    subject->setSharedMaterials({dress});
    const frontend::Pixels& p = world.shot();
    // The box's face towards the camera: many colours, not one (or a placeholder's two).
    auto [x0, y0] = onScreen({-0.4f, 1.9f, -2.6f}, p);
    auto [x1, y1] = onScreen({0.4f, 1.3f, -2.6f}, p);
    // The dress's print: its dots stand out from the ground (a plain or noisy cloth would not
    // differ this much), tinted by the material's pink.
    std::set<int> colours;
    int low = 255, high = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb q = pixel(p, x, y);
            colours.insert(q.r | q.g << 8 | q.b << 16);
            low = std::min(low, q.g);
            high = std::max(high, q.g);
            EXPECT_GE(q.r, q.g) << x << ", " << y;
        }
    EXPECT_GT(colours.size(), 50u);
    EXPECT_GT(high - low, 80) << low << " to " << high;
    EXPECT_TRUE(world.problems.empty()) << world.problems.front();
}

} // namespace

} // namespace test
