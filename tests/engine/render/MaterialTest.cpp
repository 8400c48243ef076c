// Materials and renderers: a renderer's own copy made on first touch and shared materials left
// alone, texture offsets per named property, material lists, assets by name (a missing name is
// one error and null), primitive meshes by name, and the project's tags in scene files.
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/SceneFile.h"

#include <gtest/gtest.h>
#include <set>

using namespace engine;

namespace {

std::shared_ptr<Material> material(const char* name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
}

TEST(Material, TexturePropertiesKeepTheirOwnOffsetsAndMainIsMainTex) {
    Material m;
    auto water = std::make_shared<Texture>();
    m.setTexture("_MainTex", water);
    EXPECT_EQ(m.mainTexture(), water);
    m.setTextureOffset("_MainTex", {2, 0});
    m.setTextureOffset("_EmissionMap", {0, 0.5f});
    m.setMainTextureScale({4, 4});
    // The scale was set after the offset on the same property and must not reset it. The main
    // accessors and the "_MainTex" name reach the same values.
    EXPECT_EQ(m.mainTextureOffset(), (Vector2{2, 0}));
    EXPECT_EQ(m.textureOffset("_EmissionMap"), (Vector2{0, 0.5f}));
    EXPECT_EQ(m.textureScale("_MainTex"), (Vector2{4, 4}));
    // Only an offset was set on this property, so its scale is still 1 and it has no texture: the
    // three are stored independently.
    EXPECT_EQ(m.textureScale("_EmissionMap"), (Vector2{1, 1}));
    EXPECT_EQ(m.texture("_EmissionMap"), nullptr);
    EXPECT_EQ(m.textureOffset("_DetailTex"), (Vector2{0, 0})) << "an unset property";
}

TEST(Renderer, OwnCopyOnFirstTouchLeavesTheSharedMaterialAlone) {
    Runtime rt;
    auto water = material("Water");
    auto& a = rt.createObject("Pond").addComponent<MeshRenderer>();
    auto& b = rt.createObject("Lake").addComponent<MeshRenderer>();
    a.setSharedMaterial(water);
    b.setSharedMaterial(water);

    // material() puts the copy into the renderer's slot, so from here on a.sharedMaterial()
    // returns the copy too, not water.
    auto own = a.material();
    ASSERT_NE(own, water);
    EXPECT_EQ(own->name, "Water (Instance)");
    // If each call made a new copy, a change made through an earlier pointer would no longer show
    // on the renderer.
    EXPECT_EQ(a.material(), own) << "copied once";
    own->setMainTextureOffset({2, 0});
    EXPECT_EQ(water->mainTextureOffset(), (Vector2{0, 0}));
    EXPECT_EQ(b.sharedMaterial(), water);
    EXPECT_TRUE(a.ownsMaterial(0));
    EXPECT_FALSE(b.ownsMaterial(0));

    // Changing the shared material shows on every renderer that still shares it.
    water->setColor({0, 0, 1, 1});
    EXPECT_EQ(b.sharedMaterial()->color(), (Color{0, 0, 1, 1}));
    // The copy was made before water turned blue, so it still has the default white.
    EXPECT_EQ(a.sharedMaterial()->color(), (Color{1, 1, 1, 1}));

    // Assigning shares again; the next touch copies what was assigned.
    a.setMaterial(water);
    // Assigning also drops the copy from the slot, so the next material() has to copy again and
    // may not hand out water itself.
    EXPECT_EQ(a.sharedMaterial(), water);
    EXPECT_NE(a.material(), water);
}

TEST(Renderer, MaterialListsCopyEveryEntryAndCopiesOfTheRendererShareUntilTouched) {
    Runtime rt;
    auto skin = material("Skin"), cloth = material("Cloth");
    auto& body = rt.createObject("Body").addComponent<SkinnedMeshRenderer>();
    body.setSharedMaterials({skin, cloth});
    // Instantiated before body.materials() runs, while both slots still hold the shared materials.
    // That way the checks below can tell whether touching one renderer affects the other.
    GameObject& copy = rt.instantiate(body.gameObject());
    auto* copied = copy.getComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->sharedMaterials(), body.sharedMaterials());

    // One call copies every slot, not just the first.
    auto own = body.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[1]->name, "Cloth (Instance)");
    EXPECT_EQ(copied->sharedMaterials()[1], cloth) << "the copy made no copy of its own";
    EXPECT_FALSE(copied->ownsMaterial(1));

    LogCapture log;
    auto& bare = rt.createObject("Bare").addComponent<MeshRenderer>();
    // An empty renderer gives null and logs an error that names the object and the component type,
    // so callers must be ready for null.
    EXPECT_EQ(bare.material(), nullptr);
    EXPECT_TRUE(log.contains("Bare (MeshRenderer): the renderer has no material to copy"));
}

TEST(Assets, AMissingNameIsOneErrorAndNull) {
    // The database is global to the process, so it is cleared at the start against leftovers and
    // at the end so that later tests do not find these assets.
    AssetDatabase::global().clear();
    auto skin = std::make_shared<Texture>();
    skin->name = "skin2";
    AssetDatabase::global().add(skin);
    auto click = std::make_shared<AudioClip>();
    click->name = "click";
    click->length = 0.25;
    AssetDatabase::global().add(click);
    {
        Runtime rt;
        LogCapture log;
        EXPECT_EQ(Assets::texture("skin2"), skin);
        EXPECT_EQ(Assets::texture("skin9"), nullptr);
        // Repeated on purpose: the second lookup also gives null, but the count below stays at 1
        // because a missing name is reported once per run.
        EXPECT_EQ(Assets::texture("skin9"), nullptr);
        // The same name exists as a texture, yet the sprite lookup fails and logs its own error.
        EXPECT_EQ(Assets::sprite("skin2"), nullptr) << "kinds are apart";
        EXPECT_DOUBLE_EQ(Assets::clipLength("click"), 0.25);
        // A missing clip has length 0, so a caller that waits for it to finish does not wait at
        // all.
        EXPECT_DOUBLE_EQ(Assets::clipLength("clack"), 0.0);
        EXPECT_EQ(log.count("No texture named 'skin9' in the project's assets"), 1);
        EXPECT_EQ(log.count("No sprite named 'skin2'"), 1);
        EXPECT_EQ(log.count("No audio named 'clack'"), 1);
    }
    // The first runtime ended with its block, and the record of names already reported does not
    // outlive it.
    Runtime next;
    LogCapture log;
    EXPECT_EQ(Assets::texture("skin9"), nullptr);
    EXPECT_EQ(log.count("No texture named 'skin9'"), 1) << "a new run says it again";
    AssetDatabase::global().clear();
}

class SceneAssets : public ::testing::Test {
protected:
    // Scene text names its components by type, such as "MeshRenderer", so the types must be
    // registered before any build.
    void SetUp() override { registerEngineTypes(Registry::global()); }
    bool build(const char* text, std::string& error) {
        // A text that does not parse stops here, with the reason in error. The fixture's own
        // assets are passed in, so the global database plays no part. Objects go into the
        // fixture's one runtime, so several builds in a test add up.
        auto file = SceneFile::parse(text, "level.json", error);
        return file && file->build(rt, error, nullptr, nullptr, &assets);
    }
    Runtime rt;
    AssetDatabase assets;
};

TEST_F(SceneAssets, PrimitiveMeshesAreThereByNameAndListedMaterialsAreShared) {
    assets.add(material("Floor"));
    std::string error;
    ASSERT_TRUE(build(R"({"objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "materials": ["Floor"]}}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"mesh": "capsule", "materials": ["Floor"]}}]}
    ]})",
                      error))
        << error;
    auto* a = rt.find("A")->getComponent<MeshRenderer>();
    auto* b = rt.find("B")->getComponent<MeshRenderer>();
    // Only "Floor" was added to the assets, so both meshes are found as built-in primitives.
    EXPECT_EQ(a->mesh()->primitive, PrimitiveType::Box);
    EXPECT_EQ(b->mesh()->primitive, PrimitiveType::Capsule);
    // The same pointer on both: loading a scene assigns materials as shared and makes no copies.
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    // The built-in name is "box", so "cube" is looked up as an asset and fails. The message leads
    // from the file to the object and then to the component's field.
    EXPECT_FALSE(build(R"({"objects": [{"name": "C", "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "cube"}}]}]})",
                       error));
    EXPECT_EQ(error, "level.json: C: field 'MeshRenderer.mesh': no mesh named 'cube' in the "
                     "project's assets");
}

TEST_F(SceneAssets, ListedTagsOnlyWhenTheProjectListsTags) {
    std::string error;
    // With no tag list set, any tag is accepted.
    EXPECT_TRUE(build(R"({"objects": [{"name": "Any", "tag": "Whatever"}]})", error)) << error;
    assets.setTags({"Player", "PickUp", "MainCamera"});
    // "Untagged" is accepted although the list does not hold it.
    EXPECT_TRUE(
        build(R"({"objects": [{"name": "P", "tag": "Player"}, {"name": "U", "tag": "Untagged"}]})",
              error))
        << error;
    // Counted here because the two builds above already left their objects in the same runtime.
    std::size_t before = rt.objectCount();
    // "Pick Up" with a space is not the listed "PickUp". The bad tag sits on the child, yet the
    // parent must not be left behind either.
    EXPECT_FALSE(build(
        R"({"objects": [{"name": "Room", "children": [{"name": "Ball", "tag": "Pick Up"}]}]})",
        error));
    EXPECT_EQ(error, "level.json: Room/Ball: the tag 'Pick Up' is not one of the project's tags "
                     "(list it under \"tags\" in the project file)");
    EXPECT_EQ(rt.objectCount(), before) << "nothing was made";
    EXPECT_TRUE(rt.find("P")->compareTag("Player"));
}

} // namespace

#include "engine/render/PrimitiveMesh.h"

namespace {

/// Every normal is of length 1 and every triangle has an area and winds clockwise seen from the
/// side its normals face.
void expectUnitNormalsAndClockwiseFronts(const MeshData& m, const char* name) {
    // Positions, normals and texture coordinates run in parallel, so one index picks all three for
    // a corner.
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.uvs.size(), m.positions.size());
    // A failed ASSERT leaves only this helper; the calling test carries on with its next check.
    for (Vector3 n : m.normals)
        ASSERT_NEAR(n.length(), 1, 1e-4) << name;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        ASSERT_LT(m.indices[t + 2], m.positions.size()) << name;
        Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                d = m.positions[m.indices[t + 2]];
        // The sum is not normalized because only the sign of its dot product with the face is
        // used. Adding all three corners gives the general outward side even where the normals
        // differ, as on a sphere.
        Vector3 n =
            m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        // The length of this vector is twice the triangle's area, so the check below catches
        // corners that coincide or lie on one line.
        Vector3 face = cross(b - a, d - a);
        // A triangle of no area (a pole's quad with its corner repeated) draws nothing but is
        // still set up. Clockwise seen from the front in a left-handed frame: the cross product
        // of the edges points along the normal.
        ASSERT_GT(face.length(), 1e-7f) << name << " triangle " << t / 3 << " has no area";
        ASSERT_GT(dot(face, n), 0) << name << " triangle " << t / 3;
    }
}

TEST(PrimitiveMesh, EachPrimitiveHasItsSizeUnitNormalsAndOutwardClockwiseTriangles) {
    // The corners of the box each primitive must fill exactly. The capsule and the cylinder are 2
    // tall, the plane lies flat at y = 0 and the quad stands upright at z = 0.
    struct Case {
        PrimitiveType type;
        Vector3 lo, hi;
    } cases[] = {
        {PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}},
        {PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    auto check = [](const MeshData& m, const char* name, Vector3 clo, Vector3 chi) {
        ASSERT_GT(m.triangleCount(), 0u) << name;
        auto [lo, hi] = m.bounds();
        EXPECT_NEAR(lo.x, clo.x, 1e-4) << name;
        EXPECT_NEAR(lo.y, clo.y, 1e-4) << name;
        EXPECT_NEAR(lo.z, clo.z, 1e-4) << name;
        EXPECT_NEAR(hi.x, chi.x, 1e-4) << name;
        EXPECT_NEAR(hi.y, chi.y, 1e-4) << name;
        EXPECT_NEAR(hi.z, chi.z, 1e-4) << name;
        expectUnitNormalsAndClockwiseFronts(m, name);
        EXPECT_EQ(m.subMeshCount(), 1u) << name;
    };
    // Sixteen segments put vertices on both the x and the z axis, so round shapes reach the full
    // 0.5 each way. Ten, in steps of 36 degrees from the x axis, would reach only 0.5 * sin 72,
    // about 0.476, along z.
    for (const Case& c : cases)
        check(primitiveMeshData(c.type, 16), primitiveName(c.type), c.lo, c.hi);
    // 16 segments round, 8 bands from pole to pole; the bands at the poles are one triangle
    // a segment.
    EXPECT_EQ(primitiveMeshData(PrimitiveType::Sphere, 16).triangleCount(), 16u * (2 * 8 - 2));

    // A box divided into cells: the same box, its faces covered exactly once.
    MeshData divided = boxMeshData(4, 2, 3);
    check(divided, "divided box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    // The cells of three faces are 4 * 2 + 3 * 2 + 4 * 3 = 26. Each face has an opposite twin and
    // each cell is two triangles, which makes 104.
    EXPECT_EQ(divided.triangleCount(), 2u * 2 * (4 * 2 + 3 * 2 + 4 * 3));
    float area = 0;
    for (std::size_t t = 0; t < divided.indices.size(); t += 3) {
        Vector3 a = divided.positions[divided.indices[t]];
        area += cross(divided.positions[divided.indices[t + 1]] - a,
                      divided.positions[divided.indices[t + 2]] - a)
                    .length() /
                2;
    }
    // Six faces of area 1. The right triangle count alone would not show a cell that is missing in
    // one place and doubled in another, but the area helps to show cells of the wrong size.
    EXPECT_NEAR(area, 6, 1e-4);
    // Cells of any size: every face is cut at its axes' lines, and the faces meeting at an
    // edge cut it at the same points (no cracks between them).
    MeshData uneven =
        boxMeshData({{{-0.5f, -0.1f, 0.3f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, 0.2f, 0.5f}}});
    check(uneven, "unevenly divided box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    // The lists hold 4, 2 and 3 cut lines, which leave 3, 1 and 2 cells along x, y and z: 3 + 2 +
    // 6 = 11 cells, so 44 triangles.
    EXPECT_EQ(uneven.triangleCount(), 2u * 2 * (3 * 1 + 2 * 1 + 3 * 2));
    // The set merges the vertices that neighbouring faces place at the same point. It compares
    // floats exactly, so a cut that differs between two faces by a mere rounding error shows up as
    // an extra point.
    auto cutsOn = [&uneven](auto onEdge) {
        std::set<std::array<float, 3>> at;
        for (const Vector3& p : uneven.positions)
            if (onEdge(p)) at.insert({p.x, p.y, p.z});
        return at;
    };
    // The edge where the front (z = -0.5) meets the top (y = 0.5): the x lines, from both faces.
    auto edge = cutsOn([](Vector3 p) { return p.z == -0.5f && p.y == 0.5f; });
    EXPECT_EQ(
        edge,
        (std::set<std::array<float, 3>>{
            {-0.5f, 0.5f, -0.5f}, {-0.1f, 0.5f, -0.5f}, {0.3f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}}));
    // The back (z = 0.5) and the left (x = -0.5) run against their axes: the same lines.
    EXPECT_EQ(cutsOn([](Vector3 p) { return p.z == 0.5f && p.y == -0.5f; }).size(), 4u);
    // An edge along z this time, so its points are the three z lines.
    EXPECT_EQ(cutsOn([](Vector3 p) { return p.x == -0.5f && p.y == 0.5f; }),
              (std::set<std::array<float, 3>>{
                  {-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.2f}, {-0.5f, 0.5f, 0.5f}}));
    MeshData plain = primitiveMeshData(PrimitiveType::Box), one = boxMeshData(1, 1, 1);
    // Equal index lists mean the same triangles in the same order, so an undivided box can stand
    // in for the primitive.
    EXPECT_EQ(one.indices, plain.indices);
    EXPECT_EQ(one.positions.size(), plain.positions.size());
    // No primitive gives an empty mesh, not a failure.
    EXPECT_EQ(primitiveMeshData(PrimitiveType::None).triangleCount(), 0u);
}

TEST(PrimitiveMesh, AComposedMeshPlacesEachPartAsASubMeshOfItsOwn) {
    Mesh stool;
    stool.name = "stool";
    // Each part gives its shape, position, rotation in degrees and scale.
    stool.parts = {{PrimitiveType::Cylinder, {0, 1, 0}, {0, 0, 0}, {1, 0.1f, 1}},
                   {PrimitiveType::Box, {2, 0, 0}, {0, 0, 0}, {2, 1, 1}},
                   {PrimitiveType::Quad, {0, 0, 3}, {0, 90, 0}, {1, 1, 1}},
                   {PrimitiveType::Box, {-3, 0, 0}, {0, 0, 0}, {-1, 1, 1}}}; // mirrored
    EXPECT_EQ(stool.subMeshCount(), 4u);
    MeshData all = meshData(stool, 12);
    ASSERT_EQ(all.subMeshCount(), 4u);
    // Scaling x by -1 turns clockwise triangles counter-clockwise, so the last part passes only if
    // its winding is turned back. The normals must also keep length 1 under the uneven scales.
    expectUnitNormalsAndClockwiseFronts(all, "all");
    // The ranges follow each other and cover every triangle.
    std::uint32_t next = 0;
    for (SubMesh r : all.subMeshes) {
        EXPECT_EQ(r.firstIndex, next);
        next += r.indexCount;
    }
    // Ending exactly at the index count, with no gap or overlap on the way, shows that every index
    // belongs to one part.
    EXPECT_EQ(next, all.indices.size());

    // In the order of the parts. The cylinder, 2 tall, is scaled by 0.1 to 0.2 and centred at y =
    // 1, which gives 0.9 to 1.1. The first box is 2 wide around x = 2, from 1 to 3. The quad's
    // width turns from x into z, 2.5 to 3.5.
    struct Case {
        Vector3 lo, hi;
    } cases[] = {
        {{-0.5f, 0.9f, -0.5f}, {0.5f, 1.1f, 0.5f}}, // the seat, flattened and raised
        {{1, -0.5f, -0.5f}, {3, 0.5f, 0.5f}},       // stretched along x
        {{0, -0.5f, 2.5f}, {0, 0.5f, 3.5f}},        // turned to face -x
        {{-3.5f, -0.5f, -0.5f}, {-2.5f, 0.5f, 0.5f}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The part comes out as a mesh in its own right, and its bounds below must not take in the
        // rest of the stool.
        MeshData part = all.subMesh(i);
        std::string name = "part " + std::to_string(i);
        ASSERT_GT(part.triangleCount(), 0u) << name;
        EXPECT_EQ(part.indices.size(), all.subMeshes[i].indexCount) << name;
        expectUnitNormalsAndClockwiseFronts(part, name.c_str());
        auto [lo, hi] = part.bounds();
        // Indexing from the address of x reads y and z as elements 1 and 2, which relies on
        // Vector3 holding three floats in that order with nothing between them.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR((&lo.x)[k], (&cases[i].lo.x)[k], 1e-4) << name << " axis " << k;
            EXPECT_NEAR((&hi.x)[k], (&cases[i].hi.x)[k], 1e-4) << name << " axis " << k;
        }
    }
    // A quad faces -z before it is turned; 90 degrees about y brings that to -x. The bounds cannot
    // show this, as they are the same for a quad facing +x.
    Vector3 quadNormal = all.subMesh(2).normals.front();
    EXPECT_NEAR(quadNormal.x, -1, 1e-4);
    // Valid indexes are 0 to 3; one past the end gives an empty mesh.
    EXPECT_EQ(all.subMesh(4).triangleCount(), 0u) << "past the last sub-mesh";
    // A primitive is its own one sub-mesh.
    EXPECT_EQ(primitiveMeshData(PrimitiveType::Box).subMesh(0).triangleCount(), 12u);
}

} // namespace
