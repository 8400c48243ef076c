// Scrolling water: the offset is game time times the speed, on the renderer's own copy of its
// material, so it stops at time scale 0 and meshes sharing a material scroll on their own.
#include "player/WaterOffset.h"

#include "MovementWorld.h"
#include "engine/assets/Material.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>
#include <memory>

using engine::Material;
using engine::Vector2;

namespace {

class Water : public ::testing::Test, protected test::MovementWorld {
protected:
    Water() { shared->name = "Water"; }
    engine::MeshRenderer& pond(const char* name, float speed) {
        auto& o = make(name);
        auto& r = o.addComponent<engine::MeshRenderer>();
        r.setSharedMaterial(shared);
        o.addComponent<WaterOffset>().scrollSpeed = speed;
        return r;
    }
    static Vector2 offset(engine::MeshRenderer& r) {
        return r.sharedMaterial()->textureOffset(Material::kMainTexture);
    }

    std::shared_ptr<Material> shared = std::make_shared<Material>();
};

TEST_F(Water, DefaultSpeedSlidesTwoWidthsInFourSeconds) {
    auto& o = make("Pond");
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.setSharedMaterial(shared);
    o.addComponent<WaterOffset>();
    seconds(4);
    EXPECT_NEAR(offset(r).x, 2, 1e-4f);
    EXPECT_EQ(offset(r).y, 0);
}

TEST_F(Water, StandsStillAtTimeScaleZeroAndGoesOnFromThere) {
    auto& r = pond("Pond", 0.5f);
    seconds(1);
    engine::Time::setTimeScale(0);
    frames(1); // the last step ran before the freeze
    float held = offset(r).x;
    seconds(3);
    EXPECT_FLOAT_EQ(offset(r).x, held);
    engine::Time::setTimeScale(1);
    seconds(1);
    EXPECT_NEAR(offset(r).x, held + 0.5f, 0.02f);
}

TEST_F(Water, MeshesSharingAMaterialScrollApart) {
    auto& slow = pond("Lake", 0.25f);
    auto& fast = pond("River", 1);
    auto& still = make("Puddle").addComponent<engine::MeshRenderer>();
    still.setSharedMaterial(shared);
    seconds(4);
    EXPECT_NEAR(offset(slow).x, 1, 1e-4f);
    EXPECT_NEAR(offset(fast).x, 4, 1e-4f);
    // Each water has its own copy; the scene's material and the mesh without water stay put.
    EXPECT_TRUE(slow.ownsMaterial(0));
    EXPECT_NE(slow.sharedMaterial(), fast.sharedMaterial());
    EXPECT_EQ(shared->textureOffset(Material::kMainTexture), (Vector2{0, 0}));
    EXPECT_EQ(still.sharedMaterial(), shared);
}

TEST_F(Water, MissingRendererOrMaterialIsSaidOnceEachAndOtherWaterRuns) {
    make("Dry").addComponent<WaterOffset>();
    auto& bare = make("Bare");
    bare.addComponent<engine::MeshRenderer>();
    bare.addComponent<WaterOffset>();
    auto& r = pond("Pond", 0.5f);
    seconds(2);
    EXPECT_EQ(errors(), 2);
    EXPECT_TRUE(log.contains("Dry (WaterOffset): no renderer on its object"));
    EXPECT_TRUE(log.contains("Bare (WaterOffset): its renderer has no material"));
    EXPECT_NEAR(offset(r).x, 1, 1e-4f);
}

} // namespace
