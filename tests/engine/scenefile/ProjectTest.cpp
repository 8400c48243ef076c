// The project file: the scene list and the assets, installed into a runtime; scene files read
// once on first load; a refused project or scene file names the file and what is wrong.
#include "engine/scenefile/Project.h"

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "tests/engine/scenefile/SceneFileTypes.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes project and scene files into a folder of their own, reads them as a Project and installs
// that into a Runtime and an AssetDatabase. Scenes are then loaded by name or by index, and the
// objects, the assets and the log show the result. Reading and installing come before any load;
// the scene files themselves are opened by the first load of their scene. The last test needs no
// folder and gives its texts straight to Project::parse.
class Projects : public ::testing::Test {
protected:
    void SetUp() override {
        scenefile_test::registerTypes();
        const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests that run at the same time out of one
        // another's files.
        dir = fs::temp_directory_path() /
              ("crindle-project-" + std::string(t->name()) + "-" + std::to_string(::getpid()));
        // Clears what a run that ended before TearDown may have left under the same name; a folder
        // that does not exist is no error here.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, so the text is written out and the file closed before the next
    // statement reads it. A file already there is replaced. Only the top folder and "scenes"
    // exist, and a path into another folder would write nothing without saying so.
    void write(const fs::path& relative, const std::string& text) {
        std::ofstream(dir / relative) << text;
    }
    fs::path dir;
};

// The image, sound and mesh files named here are never written to disk, so installing must work
// from the entries alone, which is why size and length stand in them. The texture and the sprite
// share the name "logo" and are told apart by their type.
const char* const kProject = R"({
  "scenes": [
    {"name": "Splash", "file": "scenes/Splash.json"},
    {"name": "MainMenu", "file": "scenes/MainMenu.json"},
    {"name": "Broken", "file": "scenes/Broken.json"}
  ],
  "assets": {
    "textures": [{"name": "logo", "file": "textures/logo.png", "width": 256, "height": 128}],
    "sprites": [{"name": "logo", "texture": "logo", "size": [256, 128]}],
    "materials": [{"name": "floor", "texture": "logo", "color": "#FF8000"}],
    "audio": [{"name": "click", "file": "audio/click.wav", "length": 0.2}],
    "meshes": [{"name": "chair", "file": "meshes/chair.obj"},
               {"name": "lamp", "parts": [{"primitive": "cylinder", "scale": [0.1, 1, 0.1]},
                                          {"primitive": "sphere", "position": [0, 1.2, 0],
                                           "rotation": [0, 45, 0]}]}]
  }
})";

TEST_F(Projects, InstallsAssetsAndScenesAndLoadsByName) {
    write("project.json", kProject);
    write("scenes/Splash.json", R"({"objects": [{"name": "Logo"}]})");
    write("scenes/MainMenu.json", R"({"objects": [{"name": "Menu", "components": [
        {"type": "Everything", "fields": {"texture": "logo"}}]}]})");
    // The wrong kind of value is in place before the project is read and installed, and neither
    // step minds: a scene file is checked when its scene is loaded.
    write("scenes/Broken.json", R"({"objects": [{"name": "Menu", "components": [
        {"type": "Everything", "fields": {"count": "many"}}]}]})");

    std::string error;
    // The paths in the project file are relative and the test does not change the working folder,
    // so they are taken from the folder that holds project.json.
    std::optional<Project> project = Project::read(dir / "project.json", error);
    ASSERT_TRUE(project) << error;
    ASSERT_EQ(project->scenes().size(), 3u);
    EXPECT_EQ(project->scenes()[1].name, "MainMenu");

    Runtime rt;
    AssetDatabase assets;
    project->install(rt, assets);
    // The build index is the position in "scenes", counted from 0: Splash is 0 and MainMenu 1.
    EXPECT_EQ(rt.scenes().buildIndexOf("MainMenu"), 1);
    auto logo = assets.find<Texture>("logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->width, 256);
    // The sprite must hold the same texture the database hands out, not a second one with equal
    // values.
    EXPECT_EQ(assets.find<Sprite>("logo")->texture, logo);
    // In "#FF8000" FF gives 255/255 = 1, 80 gives 128/255 and 00 gives 0; alpha is not written and
    // becomes 1.
    EXPECT_EQ(assets.find<Material>("floor")->color(), (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(assets.find<AudioClip>("click")->length, 0.2);
    EXPECT_TRUE(assets.find<Mesh>("chair"));
    auto lamp = assets.find<Mesh>("lamp");
    ASSERT_TRUE(lamp);
    // The parts keep the order of the file, which the indexes below rely on.
    ASSERT_EQ(lamp->subMeshCount(), 2u);
    EXPECT_EQ(lamp->parts[0].primitive, PrimitiveType::Cylinder);
    EXPECT_EQ(lamp->parts[0].scale, (Vector3{0.1f, 1, 0.1f}));
    EXPECT_EQ(lamp->parts[1].position, (Vector3{0, 1.2f, 0}));
    EXPECT_EQ(lamp->parts[1].rotation, (Vector3{0, 45, 0}));
    // The sphere gives no scale, so it gets 1 on each axis.
    EXPECT_EQ(lamp->parts[1].scale, (Vector3{1, 1, 1}));

    ASSERT_TRUE(rt.scenes().loadScene("MainMenu"));
    // A load asked for with loadScene is looked at after a frame has run; loadSceneNow, used in
    // the tests below, needs none.
    rt.frame(1.0 / 60);
    EXPECT_EQ(rt.scenes().activeSceneName(), "MainMenu");
    GameObject* menu = rt.find("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getComponent<scenefile_test::Everything>()->texture, logo);

    // Read once: a later load builds what was read the first time.
    write("scenes/MainMenu.json", R"({"objects": [{"name": "Changed"}]})");
    // Splash goes in between so that the Menu found afterwards comes from a second build and is
    // not left over from the first.
    rt.scenes().loadScene("Splash");
    rt.frame(1.0 / 60);
    rt.scenes().loadScene("MainMenu");
    rt.frame(1.0 / 60);
    EXPECT_NE(rt.find("Menu"), nullptr);
    EXPECT_EQ(rt.find("Changed"), nullptr);

    // A refused scene file logs its one message; the loaded scene stays.
    LogCapture log;
    rt.scenes().loadScene("Broken");
    rt.frame(1.0 / 60);
    // The message runs from the outside in: the file, the object's path, the type and field, and
    // then the fault with the value found.
    EXPECT_TRUE(log.hasLine("scenes/Broken.json: Menu: field 'Everything.count': expected an "
                            "integer, found the text \"many\""));
    EXPECT_EQ(rt.scenes().activeSceneName(), "MainMenu");
    EXPECT_NE(rt.find("Menu"), nullptr);
}

TEST_F(Projects, AMissingSceneFileRefusesItsLoad) {
    write("project.json", R"({"scenes": [{"name": "Gone", "file": "scenes/Gone.json"}]})");
    std::string error;
    auto project = Project::read(dir / "project.json", error);
    // Reading the project succeeds although Gone.json does not exist; the fault belongs to the
    // load.
    ASSERT_TRUE(project) << error;
    Runtime rt;
    AssetDatabase assets;
    project->install(rt, assets);
    LogCapture log;
    // loadSceneNow takes the build index and returns whether the scene was built, so the refusal
    // shows here as well as in the log.
    EXPECT_FALSE(rt.scenes().loadSceneNow(0));
    EXPECT_TRUE(log.hasLine("scenes/Gone.json: cannot be read (No such file or directory)"));
}

TEST_F(Projects, ASceneInPartsLoadsAsOneScene) {
    write("project.json", R"({"scenes": [{"name": "Play", "file": "scenes/Play.json",
                                          "parts": ["scenes/Level1.json"]}]})");
    // The reference goes from the main file to an object that only the part holds, so it resolves
    // only if both are built as one scene.
    write("scenes/Play.json", R"({"objects": [{"name": "Controller", "components": [
        {"type": "Everything", "fields": {"other": "Level1"}}]}]})");
    write("scenes/Level1.json", R"({"objects": [{"name": "Level1"}]})");
    std::string error;
    auto project = Project::read(dir / "project.json", error);
    ASSERT_TRUE(project) << error;
    // The part's path is kept as written, relative to the project's folder.
    EXPECT_EQ(project->scenes()[0].parts, std::vector<fs::path>{"scenes/Level1.json"});
    Runtime rt;
    AssetDatabase assets;
    project->install(rt, assets);
    ASSERT_TRUE(rt.scenes().loadSceneNow(0));
    EXPECT_EQ(rt.find("Controller")->getComponent<scenefile_test::Everything>()->other.get(),
              rt.find("Level1"));

    // A part that cannot be read refuses the scene, naming it.
    fs::remove(dir / "scenes/Level1.json");
    // The project is read anew because the first one has already read its scene and would build
    // from that, never noticing the removed part.
    auto again = Project::read(dir / "project.json", error);
    Runtime rt2;
    // This project lists no assets, so the same database can serve a second install.
    again->install(rt2, assets);
    LogCapture log;
    EXPECT_FALSE(rt2.scenes().loadSceneNow(0));
    EXPECT_TRUE(log.hasLine("scenes/Level1.json: cannot be read (No such file or directory)"));
}

TEST_F(Projects, BadProjectFilesAreRefusedNamingTheEntry) {
    // Each case pairs a project text with its whole message. Indexes in the messages count from 0,
    // so "scenes[1]" is the second entry, and an asset is named by index and by name. The cases
    // that give an empty "scenes" list and fail further on show that an empty list is itself
    // accepted.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"scenes": [], "levels": []})", "p.json: unknown key 'levels' at the top (a project "
                                            "file has \"scenes\", \"assets\" and \"tags\")"},
        {R"({"assets": {}})", "p.json: needs \"scenes\", a list of {\"name\", \"file\"}"},
        {R"({"scenes": [{"name": "A"}]})", "p.json: scenes[0]: missing \"file\""},
        {R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "A", "file": "b.json"}]})",
         "p.json: scenes[1]: the scene name 'A' is listed twice"},
        {R"({"scenes": [{"name": "A", "file": "../outside.json"}]})",
         "p.json: scenes[0]: \"file\" must be a path inside the project's folder (relative, "
         "without \"..\"), found \"../outside.json\""},
        {R"({"scenes": [{"name": "A", "file": "a.json", "parts": "b.json"}]})",
         "p.json: scenes[0]: \"parts\" must be a list of scene files, found the text \"b.json\""},
        {R"({"scenes": [{"name": "A", "file": "a.json", "parts": ["/etc/b.json"]}]})",
         "p.json: scenes[0].parts[0]: \"parts\" must be a path inside the project's folder "
         "(relative, without \"..\"), found \"/etc/b.json\""},
        {R"({"scenes": [], "assets": {"sprites": [{"name": "s", "texture": "none"}]}})",
         "p.json: assets.sprites[0] 's': no texture named 'none' in the project's textures"},
        {R"({"scenes": [], "assets": {"audio": [{"name": "c", "file": "c.wav", "length": 0}]}})",
         "p.json: assets.audio[0] 'c': \"length\" must be a number of seconds above 0, found the "
         "number 0"},
        {R"({"scenes": [], "assets": {"fonts": []}})",
         "p.json: assets: unknown key 'fonts' (an entry here has textures, sprites, materials, "
         "audio, meshes, animations)"},
        {R"({"scenes": [], "assets": {"meshes": [{"name": "m", "primitive": "box",
            "parts": [{"primitive": "box"}]}]}})",
         "p.json: assets.meshes[0] 'm': a mesh is a \"primitive\", a \"file\" or composed of "
         "\"parts\", one of them"},
        {R"({"scenes": [], "assets": {"meshes": [{"name": "m", "parts": []}]}})",
         "p.json: assets.meshes[0] 'm': \"parts\" must be a list of one or more primitives, "
         "found an empty list"},
        {R"({"scenes": [], "assets": {"meshes": [{"name": "m", "parts": [{"primitive": "cube"}]}]}})",
         "p.json: assets.meshes[0] 'm': parts[0]: \"primitive\" is one of box, sphere, capsule, "
         "cylinder, plane and quad, found the text \"cube\""},
        {R"({"scenes": [], "assets": {"meshes": [{"name": "m", "parts": [
            {"primitive": "box"}, {"primitive": "box", "scale": [1, 0, 1]}]}]}})",
         "p.json: assets.meshes[0] 'm': parts[1]: \"scale\" has a 0: the part would be flat"},
        {R"({"scenes": [], "assets": {"meshes": [{"name": "m", "parts": [
            {"primitive": "box", "colour": "red"}]}]}})",
         "p.json: assets.meshes[0] 'm': parts[0]: unknown key 'colour' (an entry here has "
         "primitive, position, rotation, scale)"},
        {R"({"scenes": [], "scenes": []})",
         "p.json: the key 'scenes' is given twice in one object"},
        {"{\"scenes\": [\n}", "p.json:2:1: malformed JSON: syntax error while parsing value - "
                              "unexpected '}'; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that no case can pass on the message of the one before.
        std::string error;
        // "p.json" is only the name used in messages; the text is parsed without a file on disk.
        EXPECT_FALSE(Project::parse(c.text, "p.json", error)) << c.text;
        EXPECT_EQ(error, c.message);
    }
}

} // namespace
