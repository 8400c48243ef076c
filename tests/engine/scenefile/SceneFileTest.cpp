// Scene files: every kind of fault refused with one message and nothing left behind, values of
// every kind read and written back, event lists calling each argument kind, templates copied
// with references into the copy, defaults kept, and the order in which a built tree wakes.
#include "engine/scenefile/SceneFile.h"

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "tests/engine/scenefile/SceneFileTypes.h"

#include <gtest/gtest.h>

using namespace engine;
using scenefile_test::Everything;
using scenefile_test::Receiver;

namespace {

// Parses scene texts, builds them into a Runtime and checks the objects, field values, calls and
// messages that come out. The work has two steps: SceneFile::parse checks the text and yields a
// file that can be built many times, and build makes the objects and resolves references and
// assets. Tests that use load go through the scene list as a project does; the others call build
// themselves and may pass a parent and ask for the first root. The fixture holds the runtime and
// the asset database, new for each test, and the component types must be registered before any
// text is parsed.
class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Types and fields are looked up by name in the registry, so without this "Everything" and
        // "Receiver" would be unknown. It runs before every test and so has to bear being called
        // again.
        scenefile_test::registerTypes();
        auto wood = std::make_shared<Texture>();
        // This is the one asset in the database: "wood" resolves, and "marble" in the table of
        // faults does not.
        wood->name = "wood";
        assets.add(wood);
    }

    // A refused text records a failure but does not stop the test, and the null file is still
    // returned. The callers use the result at once, so they must pass a text that parses.
    std::shared_ptr<const SceneFile> parse(const std::string& text) {
        std::string error;
        auto file = SceneFile::parse(text, "t.json", error);
        EXPECT_TRUE(file) << error;
        return file;
    }
    /// Loads the text as the scene "Test" through the scene list, as a project would.
    bool load(const std::string& text, std::string* error = nullptr) {
        std::string e;
        auto file = SceneFile::parse(text, "t.json", e);
        if (!file) {
            // A fault found by the parser is reported here, before any scene is added to the list.
            if (error) *error = e;
            return false;
        }
        // The lambda holds its own share of the file, so the file outlives this function. The
        // error string is held by pointer and belongs to the caller, so it must still exist
        // whenever this scene is built.
        int index = rt.scenes().addScene({"Test", [this, file, error](Scene&) {
                                              std::string err;
                                              // The two null arguments are the parent and the
                                              // place to return the first root: the objects become
                                              // roots of the scene and nobody asks for one.
                                              bool ok =
                                                  file->build(rt, err, nullptr, nullptr, &assets);
                                              // The caller's string is overwritten on success too,
                                              // so a message from an earlier attempt does not
                                              // survive.
                                              if (error) *error = err;
                                              return ok;
                                          }});
        // Each call adds another scene with the same name "Test", so the load goes by the index
        // just returned and not by the name.
        return rt.scenes().loadSceneNow(index);
    }

    Runtime rt;
    AssetDatabase assets;
};

// ---------------------------------------------------------------------------------------------

struct BadFile {
    // The label becomes part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* label;
    const char* text;
    // The whole message, compared for equality, so a change of wording has to be made here too.
    const char* message;
};

// SceneFiles is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadFiles : public SceneFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, AreRefusedWithOneMessageAndLeaveNothingBehind) {
    const BadFile& c = GetParam();
    // With one object already there, the count would show a refused build that removes too much as
    // well as one that leaves something behind.
    rt.createObject("Existing");
    std::size_t before = rt.objectCount();
    std::string error;
    // If the parser refuses, the message is already in error and the build below is skipped; both
    // ways end in the same comparison.
    auto file = SceneFile::parse(c.text, "bad.json", error);
    if (file) {
        // Read and checked; the fault shows when references and assets are resolved.
        EXPECT_FALSE(file->build(rt, error, nullptr, nullptr, &assets));
    }
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(rt.objectCount(), before);
}

// The 256th list inside the top object is one too many.
const std::string kDeep = "{\"objects\": " + std::string(300, '[');

// The entry with kDeep holds a pointer into that string, so kDeep must be defined above the table,
// as globals in one file are initialised in order. Its column 268 comes from the 12 characters
// before the first '[': the object is level 1, the lists at columns 13 to 267 are levels 2 to 256,
// and the next one is too many. The argument 4294967297 is 2^32 + 1, which would become 1 if it
// were cut down to 32 bits. A fault inside a copy of a template is named by the copy's path, not
// the template's.
const BadFile kBadFiles[] = {
    {"MalformedJson", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     "bad.json:2:16: malformed JSON: syntax error while parsing object key - unexpected '}'; "
     "expected string literal"},
    {"Truncated", "{\"objects\": [",
     "bad.json:1:14: malformed JSON: syntax error while parsing value - unexpected end of input; "
     "expected '[', '{', or a literal"},
    {"TooDeep", kDeep.c_str(), "bad.json:1:268: lists and objects nest deeper than 256 levels"},
    {"TopIsNotAnObject", "[]",
     "bad.json: expected an object with \"objects\" at the top, found a list"},
    {"UnknownTopKey", R"({"objects": [], "prefabs": []})",
     "bad.json: unknown key 'prefabs' at the top (a scene file has \"objects\" and \"templates\")"},
    {"NoObjects", R"({"templates": []})", "bad.json: missing \"objects\" at the top"},
    {"UnknownObjectKey",
     R"({"objects": [{"name": "A", "children": [{"colour": 1, "name": "B"}]}]})",
     "bad.json: A/B: unknown key 'colour' (an object has name, tag, layer, active, transform, "
     "components, children, template and set)"},
    {"MissingName", R"({"objects": [{"name": "A", "children": [{"tag": "T"}]}]})",
     "bad.json: A/children[0]: missing \"name\""},
    {"NameWithSlash", R"({"objects": [{"name": "A/B"}]})",
     "bad.json: objects[0]: the name \"A/B\" has a '/', which paths use between names"},
    {"KeyTwice", R"({"objects": [{"name": "A", "tag": "T", "tag": "U"}]})",
     "bad.json: A: the key 'tag' is given twice"},
    {"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 40}]})",
     "bad.json: A: \"layer\" must be an integer from 0 to 31, found the number 40"},
    {"LayerOneAboveTheLast", R"({"objects": [{"name": "A", "layer": 32}]})",
     "bad.json: A: \"layer\" must be an integer from 0 to 31, found the number 32"},
    {"ActiveNotBoolean", R"({"objects": [{"name": "A", "active": 1}]})",
     "bad.json: A: \"active\" must be true or false, found the number 1"},
    {"BadPosition", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
     "bad.json: A: transform: \"position\" must be [x, y, z] (three numbers), found a list"},
    {"UnknownTransformKey", R"({"objects": [{"name": "A", "transform": {"euler": [1, 2, 3]}}]})",
     "bad.json: A: transform: unknown key 'euler' (a transform has position, rotation and scale)"},
    {"UnknownComponentType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "bad.json: A: unknown component type 'Nope'"},
    {"TransformAsComponent",
     R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
     "bad.json: A: component 0: the Transform is given by \"transform\", not as a component"},
    {"UnknownComponentKey",
     R"({"objects": [{"name": "A", "components": [{"type": "Receiver", "field": {}}]}]})",
     "bad.json: A: component 0: unknown key 'field' (a component has type, enabled and fields)"},
    {"UnknownField",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"nope": 1}}]}]})",
     "bad.json: A: field 'Everything.nope': no such field in Everything"},
    {"FieldTwice",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything",
         "fields": {"count": 1, "count": 2}}]}]})",
     "bad.json: A: field 'Everything.count': given twice"},
    {"WrongKind",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Everything",
         "fields": {"count": "3"}}]}]}]})",
     "bad.json: A/B: field 'Everything.count': expected an integer, found the text \"3\""},
    {"UnknownEnumMember",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"kind": "Huge"}}]}]})",
     "bad.json: A: field 'Everything.kind': no member 'Huge' in Size"},
    {"BadRecordInList",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything",
         "fields": {"entries": [{"amount": true}]}}]}]})",
     "bad.json: A: field 'Everything.entries': item 0: amount: expected an integer, found the "
     "boolean true"},
    {"UnknownMethod",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"onClick": [
         {"target": "A", "component": "Receiver", "method": "Nope"}]}}]}]})",
     "bad.json: A: field 'Everything.onClick': call 0: Receiver has no method 'Nope'"},
    {"ArgumentOfTheWrongKind",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"onClick": [
         {"target": "A", "component": "Receiver", "method": "Ping"},
         {"target": "A", "component": "Receiver", "method": "Add", "argument": "two"}]}}]}]})",
     "bad.json: A: field 'Everything.onClick': call 1: Receiver.Add takes an integer, the call "
     "gives a text"},
    {"ArgumentTooBigForAnInteger",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"onClick": [
         {"target": "A", "component": "Receiver", "method": "Add", "argument": 4294967297}]}}]}]})",
     "bad.json: A: field 'Everything.onClick': call 0: the argument 4294967297 does not fit a "
     "32-bit integer"},
    // Numbers a float cannot hold would become infinity: refused, naming the number.
    {"FloatFieldOverflows",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"ratio": 1e39}}]}]})",
     "bad.json: A: field 'Everything.ratio': the number 1e+39 does not fit a 32-bit float (at "
     "most about 3.4e38)"},
    {"PositionOverflows",
     R"({"objects": [{"name": "A", "transform": {"position": [0, 1e308, 0]}}]})",
     "bad.json: A: transform: \"position\": the number 1e+308 does not fit a 32-bit float (at most "
     "about 3.4e38) at position 1"},
    {"VectorFieldOverflows",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything",
         "fields": {"offset": {"x": 1, "z": -4e38}}}]}]})",
     "bad.json: A: field 'Everything.offset': the number -4e+38 does not fit a 32-bit float (at "
     "most about 3.4e38) at 'z'"},
    {"ColourOverflows",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything",
         "fields": {"tint": [1, 1, 1e300]}}]}]})",
     "bad.json: A: field 'Everything.tint': the number 1e+300 does not fit a 32-bit float (at "
     "most about 3.4e38) at position 2"},
    {"FloatArgumentOverflows",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"onClick": [
         {"target": "A", "component": "Receiver", "method": "Scale", "argument": 1e39}]}}]}]})",
     "bad.json: A: field 'Everything.onClick': call 0: the argument: the number 1e+39 does not "
     "fit a 32-bit float (at most about 3.4e38)"},
    {"NumberBeyondADouble",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"precise": 1e400}}]}]})",
     "bad.json:1:92: malformed JSON: number overflow parsing '1e400'"},
    // Found only when the file is built: the references and assets.
    {"ObjectReferenceToNothing",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Everything",
         "fields": {"other": "A/C"}}]}]}]})",
     "bad.json: A/B: field 'Everything.other': no object at path 'A/C'"},
    {"ComponentReferenceToAnObjectWithoutIt",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"receiver": "A"}}]}]})",
     "bad.json: A: field 'Everything.receiver': the object at 'A' has no Receiver"},
    {"ReferenceInARecord",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything",
         "fields": {"single": {"where": "Gone"}}}]}]})",
     "bad.json: A: field 'Everything.single': no object at path 'Gone'"},
    {"UnknownAsset",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"texture": "marble"}}]}]})",
     "bad.json: A: field 'Everything.texture': no texture named 'marble' in the project's assets"},
    {"EventTargetMissing",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"onClick": [
         {"target": "Gone", "component": "Receiver", "method": "Ping"}]}}]}]})",
     "bad.json: A: field 'Everything.onClick': call 0: no object at path 'Gone'"},
    {"EventObjectArgumentMissing",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"onClick": [
         {"target": "A", "component": "Receiver", "method": "Point", "argument": "Gone"}]}}]}],
       "templates": [{"name": "T"}]})",
     "bad.json: A: field 'Everything.onClick': call 0: no object at path 'Gone'"},
    // Copies of templates.
    {"CopyOfNoTemplate", R"({"objects": [{"name": "A", "template": "Nothing"}]})",
     "bad.json: A: the template 'Nothing' is not one of the scene's templates"},
    {"CopyOfASceneObject", R"({"objects": [{"name": "A"}, {"name": "B", "template": "A"}]})",
     "bad.json: B: the template 'A' is not one of the scene's templates"},
    {"TemplateNotAText", R"({"objects": [{"name": "A", "template": 3}]})",
     "bad.json: A: \"template\" must be the path of one of the scene's templates, found the "
     "number 3"},
    {"CopyHoldsItself",
     R"({"objects": [{"name": "A", "template": "T"}],
         "templates": [{"name": "T", "children": [{"name": "Again", "template": "T"}]}]})",
     "bad.json: A/Again/Again/Again/Again/Again/Again/Again/Again/Again/Again/Again/Again/Again/"
     "Again/Again/Again/Again/Again/Again/Again/Again/Again/Again/Again/Again/Again/Again/Again/"
     "Again/Again/Again/Again: copies of templates nest more than 32 deep (does a template hold "
     "a copy of itself?)"},
    {"TemplateRootIsACopy",
     R"({"objects": [{"name": "A", "template": "V"}],
         "templates": [{"name": "T"}, {"name": "V", "template": "T"}]})",
     "bad.json: A: a template's root cannot itself be a copy of a template (copy it as a child "
     "instead)"},
    {"SetWithoutTemplate", R"({"objects": [{"name": "A", "set": {}}]})",
     "bad.json: A: \"set\" is only for a copy of a template (with \"template\")"},
    {"SetKeyWithoutField",
     R"({"objects": [{"name": "A", "template": "T", "set": {"Everything": 1}}],
         "templates": [{"name": "T", "components": [{"type": "Everything"}]}]})",
     "bad.json: A: set 'Everything': a key is \"Path/Type.field\" (or \"Type.field\" for the "
     "copy itself)"},
    {"SetOnNoObject",
     R"({"objects": [{"name": "A", "template": "T", "set": {"Lid/Everything.count": 1}}],
         "templates": [{"name": "T"}]})",
     "bad.json: A: set 'Lid/Everything.count': no object at 'Lid' in the copy"},
    {"SetOnNoComponent",
     R"({"objects": [{"name": "A", "template": "T", "set": {"Receiver.count": 1}}],
         "templates": [{"name": "T", "components": [{"type": "Everything"}]}]})",
     "bad.json: A: set 'Receiver.count': the object has no Receiver component"},
    {"SetOnNoField",
     R"({"objects": [{"name": "A", "template": "T", "set": {"Everything.colour": 1}}],
         "templates": [{"name": "T", "components": [{"type": "Everything"}]}]})",
     "bad.json: A: set 'Everything.colour': no such field in Everything"},
    {"SetWrongKind",
     R"({"objects": [{"name": "A", "template": "T", "set": {"Everything.count": "nine"}}],
         "templates": [{"name": "T", "components": [{"type": "Everything"}]}]})",
     "bad.json: A: set 'Everything.count': expected an integer, found the text \"nine\""},
};

// The function names each test after its label, so a failure shows which fault it was and not just
// a position in the table.
INSTANTIATE_TEST_SUITE_P(Table, BadFiles, ::testing::ValuesIn(kBadFiles),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(SceneFiles, ARefusedSceneLoadLeavesTheLoadedScenesAsTheyWere) {
    // This scene stays loaded while the next one is refused, and the checks at the end are about
    // it.
    ASSERT_TRUE(load(R"({"objects": [{"name": "Before"}]})"));
    std::size_t before = rt.objectCount();
    std::string error;
    // A is without fault and comes first, so an object made for it and not taken away again would
    // raise the count.
    EXPECT_FALSE(load(R"({"objects": [{"name": "A"}, {"name": "B", "components": [
        {"type": "Everything", "fields": {"other": "Nowhere"}}]}]})",
                      &error));
    EXPECT_EQ(error, "t.json: B: field 'Everything.other': no object at path 'Nowhere'");
    EXPECT_EQ(rt.objectCount(), before);
    EXPECT_NE(rt.find("Before"), nullptr);
    // The refused scene must not stay behind as an empty entry among the loaded ones.
    EXPECT_EQ(rt.scenes().loadedScenes().size(), 1u);
}

// ---------------------------------------------------------------------------------------------

const char* const kRoundTrip = R"({
  "objects": [
    {"name": "Target", "layer": 31, "components": [{"type": "Receiver"}]},
    {"name": "Panel", "tag": "Menu", "layer": 5,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "Everything", "fields": {
       "flag": true, "count": -4, "big": 9007199254740993, "ratio": 0.25, "precise": 0.125,
       "label": "hello", "size": [3, 4], "offset": [5, 6, 7], "tint": [0.5, 0.25, 1, 1],
       "kind": "Large", "other": "Target", "receiver": "Target", "numbers": [1, 2, 3],
       "entries": [{"label": "a", "amount": 1, "where": "Panel/Child"}],
       "single": {"label": "s", "amount": 2, "where": null},
       "texture": "wood",
       "onClick": [
         {"target": "Target", "component": "Receiver", "method": "Ping"},
         {"target": "Target", "component": "Receiver", "method": "Flag", "argument": true},
         {"target": "Target", "component": "Receiver", "method": "Add", "argument": 2},
         {"target": "Target", "component": "Receiver", "method": "Scale", "argument": 1.5},
         {"target": "Target", "component": "Receiver", "method": "Say", "argument": "hi"},
         {"target": "Target", "component": "Receiver", "method": "Point", "argument": "Panel/Child"},
         {"target": "Panel/Child", "component": "GameObject", "method": "SetActive", "argument": true}
       ]}}],
     "children": [{"name": "Child", "active": false}]}
  ],
  "templates": [
    {"name": "Coin", "components": [
       {"type": "Receiver"},
       {"type": "Everything", "fields": {"kind": 7, "other": "Coin/Shine", "receiver": "Coin",
         "onClick": [{"target": "Coin", "component": "Receiver", "method": "Point",
                      "argument": "Coin/Shine"}]}}],
     "children": [{"name": "Shine"}]}
  ]
})";

TEST_F(SceneFiles, ValuesOfEveryKindReadAndWriteBack) {
    // Besides the values, the text tests numbers at their limits: "big" is 2^53 + 1, which a
    // double cannot hold, so it comes back unchanged only if integers are never turned into
    // doubles on the way.
    ASSERT_TRUE(load(kRoundTrip));
    GameObject* panel = rt.find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->tag(), "Menu");
    EXPECT_EQ(panel->layer(), 5);
    EXPECT_EQ(rt.find("Target")->layer(), 31); // the last layer there is
    EXPECT_EQ(panel->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(panel->transform().localScale(), Vector3(2, 2, 2));
    // The angle is compared within a tolerance, as a rotation kept in floats need not give back
    // exactly 90.
    EXPECT_NEAR(panel->transform().localEulerAngles().y, 90, 1e-3);
    // The child is looked up through its parent's transform, which finds it although it is
    // inactive.
    EXPECT_FALSE(panel->transform().find("Child")->gameObject().activeSelf());

    auto* e = panel->getComponent<Everything>();
    ASSERT_NE(e, nullptr);
    const ComponentInfo* info = Registry::global().find("Everything");
    // Index 1 is Panel, the second object of the list, and its first component is the Everything
    // read above.
    Json given = Json::parse(kRoundTrip)["objects"][1]["components"][0]["fields"];
    // The loop follows the fields given in the text, so a new field of Everything is checked only
    // once kRoundTrip gives it a value.
    for (auto it = given.begin(); it != given.end(); ++it) {
        // The load above refuses names that the type does not have, so the field is found for
        // every key here.
        const FieldInfo* f = info->field(it.key());
        // The value is written back to JSON and compared with the text, so kRoundTrip must use the
        // form that writing produces: the enum by its name, vectors and colours as lists,
        // references as paths and records with all their members. A shorter form such as {"y": 5}
        // loads but would not compare equal.
        EXPECT_EQ(f->type->write(f->address(static_cast<Component*>(e))), it.value()) << it.key();
    }
    // The loop has only compared the name "wood"; this checks that the field holds the texture
    // from the database.
    EXPECT_EQ(e->texture, assets.find<Texture>("wood"));
}

TEST_F(SceneFiles, EventListsCallEachArgumentKindInTheSceneAndInTemplateCopies) {
    ASSERT_TRUE(load(kRoundTrip));
    GameObject* target = rt.find("Target");
    auto* receiver = target->getComponent<Receiver>();
    // The calls run in the order of the list, one for each argument kind, which the list of
    // strings below depends on.
    rt.find("Panel")->getComponent<Everything>()->onClick.invoke();
    // Six entries for seven calls: the last one goes to the GameObject of Panel/Child and not to
    // this receiver.
    EXPECT_EQ(receiver->calls,
              (std::vector<std::string>{"Ping", "Flag true", "Add 2", "Scale 1.500000", "Say hi",
                                        "Point Child"}));
    EXPECT_TRUE(rt.find("Panel/Child") != nullptr); // SetActive(true) with an object target

    // The template sits in the scene, never woken; a copy of it points into itself.
    GameObject* coin = rt.findByPath(std::string(SceneFile::kTemplatesName) + "/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(rt.find("Coin"), nullptr);
    auto* original = coin->getComponent<Everything>();
    EXPECT_EQ(original->awakes, 0);
    // The template gives this field as the number 7 and Panel gives it as "Large"; both lead to
    // the same member.
    EXPECT_EQ(original->kind, scenefile_test::Size::Large);

    // Copying also moves references: those that point into the template must point to the matching
    // object or component of the copy, both in fields and in event calls.
    GameObject& copy = rt.instantiate(*coin);
    EXPECT_TRUE(copy.activeInHierarchy());
    auto* copied = copy.getComponent<Everything>();
    GameObject* shine = &copy.transform().find("Shine")->gameObject();
    EXPECT_EQ(copied->other.get(), shine);
    EXPECT_EQ(copied->receiver.get(), copy.getComponent<Receiver>());
    // The copy has woken by the time instantiate returns, with no frame run in between.
    EXPECT_EQ(copied->awakes, 1);
    copied->onClick.invoke();
    EXPECT_EQ(copy.getComponent<Receiver>()->pointed, shine);
    // Had the copied call kept its old target, the call would be recorded on the template's
    // receiver.
    EXPECT_TRUE(coin->getComponent<Receiver>()->calls.empty());
}

// Copies of templates written into the file: each is the template again under its own name
// and transform, its references pointing into itself, with its own values set, components and
// children added, and copies inside templates copied in turn.
TEST_F(SceneFiles, CopiesOfTemplatesAreBuiltWithTheirOwnValuesAndReferences) {
    // In "set" the two kinds of path start at different places. The key "Lid/Everything.other" is
    // counted from the copy itself, while the value "Chest/Key" is a path in the templates and
    // comes out as the copy's own Key. The template Floor holds copies of Chest, so building House
    // makes copies within a copy.
    ASSERT_TRUE(load(R"({
      "objects": [
        {"name": "Room", "children": [
          {"name": "Left", "template": "Chest", "transform": {"position": [-2, 0, 0]}},
          {"name": "Right", "template": "Chest", "active": false, "tag": "Menu",
           "transform": {"position": [2, 0, 0]},
           "set": {"Everything.count": 9, "Lid/Everything.label": "open",
                   "Lid/Everything.other": "Chest/Key"},
           "components": [{"type": "Receiver"}],
           "children": [{"name": "Note"}]}
        ]},
        {"name": "House", "template": "Floor"}
      ],
      "templates": [
        {"name": "Chest", "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
         "components": [{"type": "Everything", "fields": {"count": 4, "other": "Chest/Lid",
           "onClick": [{"target": "Chest/Key", "component": "GameObject", "method": "SetActive",
                        "argument": false}]}}],
         "children": [{"name": "Lid", "components": [{"type": "Everything"}]}, {"name": "Key"}]},
        {"name": "Floor", "children": [{"name": "One", "template": "Chest"},
                                       {"name": "Two", "template": "Chest",
                                        "set": {"Everything.other": "Floor/One"}}]}
      ]
    })"));
    GameObject* left = rt.findByPath("Room/Left");
    ASSERT_NE(left, nullptr);
    auto* leftChest = left->getComponent<Everything>();
    // Left sets no value of its own, so the template's 4 stays; Right replaces it with 9 further
    // down.
    EXPECT_EQ(leftChest->count, 4);
    EXPECT_EQ(left->transform().localPosition(), Vector3(-2, 0, 0)); // the copy's position
    EXPECT_EQ(left->transform().localScale(), Vector3(2, 2, 2));     // the template's scale
    // The template says "Chest/Lid", and in this copy that means Room/Left/Lid.
    EXPECT_EQ(leftChest->other.get(), rt.findByPath("Room/Left/Lid"));
    leftChest->onClick.invoke();
    EXPECT_FALSE(rt.findByPath("Room/Left/Key")->activeSelf()); // its own key, switched off
    // The template's own key is still switched on, so the call went to the copy and to nothing
    // else.
    EXPECT_TRUE(rt.findByPath("(templates)/Chest/Key")->activeSelf());

    // The second copy: its own flags, values, a field the template leaves at its default, an
    // added component and child; the first copy and the template are untouched.
    GameObject* right = rt.findByPath("Room/Right");
    ASSERT_NE(right, nullptr);
    // The template does not mention "active" or a tag; both come from the copy's entry.
    EXPECT_FALSE(right->activeSelf());
    EXPECT_EQ(right->tag(), "Menu");
    // The count is set on the component that came with the template, while the Receiver checked
    // next was added by the copy's own "components".
    EXPECT_EQ(right->getComponent<Everything>()->count, 9);
    EXPECT_NE(right->getComponent<Receiver>(), nullptr);
    EXPECT_NE(right->transform().find("Note"), nullptr);
    auto* lid = right->transform().find("Lid")->gameObject().getComponent<Everything>();
    EXPECT_EQ(lid->label, "open");
    // The field was given as "Chest/Key" and must reach the Key under Right, not the one under
    // Left or in the template.
    EXPECT_EQ(lid->other.get(), &right->transform().find("Key")->gameObject());
    // "none" is the default label, so the "open" set for the second copy has not reached the
    // first.
    EXPECT_EQ(rt.findByPath("Room/Left/Lid")->getComponent<Everything>()->label, "none");

    // Copies inside a template's copy point into their own copy, or as the outer copy says.
    auto* one = rt.findByPath("House/One")->getComponent<Everything>();
    auto* two = rt.findByPath("House/Two")->getComponent<Everything>();
    // One changes nothing: "Chest/Lid" from the template becomes the Lid under House/One.
    EXPECT_EQ(one->other.get(), rt.findByPath("House/One/Lid"));
    // Two is given "Floor/One", a path through the outer template, which becomes House/One once
    // Floor is copied as House. This replaces the reference to its own Lid.
    EXPECT_EQ(two->other.get(), rt.findByPath("House/One"));
}

// A scene in several files reads as one: paths cross files both ways, copies take templates
// from any file, and a fault names the file that holds it.
TEST_F(SceneFiles, AFileOfManyPartsIsOneSceneWithOneSpaceOfPaths) {
    // The main file refers to objects of both other parts and also holds the template that the
    // third part copies.
    const char* main = R"({
      "objects": [{"name": "Controller", "components": [{"type": "Everything", "fields": {
        "other": "Level1", "receiver": "Level2/Chest"}}]}],
      "templates": [{"name": "Chest", "components": [{"type": "Receiver"},
                     {"type": "Everything", "fields": {"other": "Chest/Lid"}}],
                     "children": [{"name": "Lid"}]}]})";
    const char* level1 = R"({"objects": [{"name": "Level1", "components": [
      {"type": "Everything", "fields": {"other": "Controller"}}]}]})";
    // "Chest" is a template here and also the name of the copy. The "template" key looks among the
    // templates, while the path "Level2/Chest" leads to the object in the scene.
    const char* level2 = R"({"objects": [{"name": "Level2", "children": [
      {"name": "Chest", "template": "Chest", "set": {"Everything.count": 2}}]}],
      "templates": [{"name": "Key"}]})";
    std::string error;
    auto file =
        SceneFile::parse({{main, "main.json"}, {level1, "l1.json"}, {level2, "l2.json"}}, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->fileName(), "main.json");
    // The count takes in the children of templates as well as their roots.
    EXPECT_EQ(file->templateCount(), 3u); // Chest, its Lid, Key
    ASSERT_TRUE(file->build(rt, error, nullptr, nullptr, &assets)) << error;
    auto* controller = rt.find("Controller")->getComponent<Everything>();
    EXPECT_EQ(controller->other.get(), rt.find("Level1"));
    // The path names an object, but the field is a Receiver, so it ends up at that object's
    // component. The copy has one because its template does.
    EXPECT_EQ(controller->receiver.get(), rt.findByPath("Level2/Chest")->getComponent<Receiver>());
    // The reference back from the part to the main file, so neither order of reading the two would
    // do without resolving at the end.
    EXPECT_EQ(rt.find("Level1")->getComponent<Everything>()->other.get(), rt.find("Controller"));
    auto* chest = rt.findByPath("Level2/Chest")->getComponent<Everything>();
    EXPECT_EQ(chest->count, 2);
    EXPECT_EQ(chest->other.get(), rt.findByPath("Level2/Chest/Lid"));

    // Each text takes the place of the second part beside the main file. The main file still
    // refers to Level1 and Level2/Chest, which these pairs do not hold; they resolve to the
    // objects built above, because the search goes on to what is already loaded. That leaves the
    // fault in the second part as the one reported.
    struct Bad {
        const char* second;
        const char* message;
    } bad[] = {
        {R"({"objects": [{"name": "L", "components": [{"type": "Nope"}]}]})",
         "two.json: L: unknown component type 'Nope'"},
        {R"({"objects": [{"name": "L", "components": [{"type": "Everything", "fields": {
            "other": "Gone"}}]}]})",
         "two.json: L: field 'Everything.other': no object at path 'Gone'"},
        {R"({"objects": [], "templates": [{"name": "Chest"}]})",
         "two.json: the template 'Chest' is given in one.json too (a template path names one "
         "template in a scene)"},
    };
    for (const Bad& b : bad) {
        // Counted again for each case, since the objects of the first build are still in the
        // runtime.
        std::size_t before = rt.objectCount();
        auto two = SceneFile::parse({{main, "one.json"}, {b.second, "two.json"}}, error);
        // Two of the faults concern a type and a repeated template and one a reference, so the
        // refusal may come from either step.
        if (two) {
            EXPECT_FALSE(two->build(rt, error, nullptr, nullptr, &assets));
        }
        EXPECT_EQ(error, b.message);
        EXPECT_EQ(rt.objectCount(), before);
    }
}

TEST_F(SceneFiles, FieldsNotGivenKeepTheirDefaults) {
    ASSERT_TRUE(load(R"({"objects": [{"name": "A", "components": [
        {"type": "Everything", "fields": {"count": 9, "size": {"y": 5}}},
        {"type": "Everything", "enabled": false}]}]})"));
    // The components come back in the order the file gives them: the one with values first, the
    // disabled one second.
    auto parts = rt.find("A")->getComponents<Everything>();
    ASSERT_EQ(parts.size(), 2u);
    // A component made directly, outside any object, shows the defaults without repeating their
    // values here.
    Everything defaults;
    EXPECT_EQ(parts[0]->count, 9);
    // Only y was given, so x keeps its default: {"y": 5} over a default x of 1 makes (1, 5).
    EXPECT_EQ(parts[0]->size, engine::Vector2(1, 5));
    EXPECT_EQ(parts[0]->ratio, defaults.ratio);
    EXPECT_EQ(parts[0]->label, defaults.label);
    EXPECT_EQ(parts[0]->kind, defaults.kind);
    EXPECT_EQ(parts[0]->tint, defaults.tint);
    // The object itself has defaults too: neither a tag nor a transform is given in the text.
    EXPECT_EQ(rt.find("A")->tag(), "Untagged");
    EXPECT_EQ(rt.find("A")->transform().localScale(), Vector3::one());
    // A disabled component wakes with its object but is not enabled.
    EXPECT_FALSE(parts[1]->enabled());
    EXPECT_EQ(parts[1]->awakes, 1);
    // Waking and enabling are counted apart, so a disabled component shows one awake and no
    // enable.
    EXPECT_EQ(parts[1]->enables, 0);
}

TEST_F(SceneFiles, ReferencesAreInPlaceBeforeAnythingWakes) {
    // B refers to C, which the file gives later; B's awake already sees it.
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "B", "components": [{"type": "Everything", "fields": {"other": "C"}}]},
        {"name": "C"}]})"));
    // If each object woke as soon as it was made, B would wake before C existed and find its
    // reference empty. All objects must therefore be built and all references set before the first
    // one wakes.
    auto* b = rt.find("B")->getComponent<Everything>();
    EXPECT_TRUE(b->awakeSawOther);
    EXPECT_EQ(b->awakes, 1);
}

TEST_F(SceneFiles, PathsResolveInTheFileFirstThenInTheLoadedScenes) {
    // These two are already loaded when the second text is built; one name appears again in that
    // text and the other does not.
    ASSERT_TRUE(load(R"({"objects": [{"name": "Shared"}, {"name": "Outside"}]})"));
    // Kept from before the build, when there is only one Shared, so that the two can be told apart
    // later.
    GameObject* loadedShared = rt.find("Shared");
    // Built at run time beside the loaded scene: "Shared" names the file's own object,
    // "Outside" the loaded one; of two siblings with one name the first counts.
    auto file = parse(R"({"objects": [
        {"name": "Twin", "children": [{"name": "X"}]},
        {"name": "Twin", "children": [{"name": "X"}]},
        {"name": "Shared", "components": [{"type": "Everything", "fields": {
          "other": "Outside", "entries": [{"where": "Shared"}, {"where": "Twin/X"}]}}]}]})");
    std::string error;
    GameObject* root = nullptr;
    // Without a parent the objects become roots of the active scene, and root receives the first
    // of them.
    ASSERT_TRUE(file->build(rt, error, nullptr, &root, &assets)) << error;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Twin");
    auto roots = rt.scenes().activeScene()->rootObjects();
    // The file's objects come after those already loaded, and Shared is the last in the file, so
    // it is the last root.
    GameObject* fileShared = roots.back();
    auto* e = fileShared->getComponent<Everything>();
    EXPECT_EQ(e->other.get(), rt.find("Outside"));
    EXPECT_EQ(e->entries[0].where.get(), fileShared);
    // The loaded object has the same name, and finding it first would give a valid but wrong
    // reference.
    EXPECT_NE(e->entries[0].where.get(), loadedShared);
    // "Twin/X" fits both twins; root is the first Twin, so the X expected is the one below it.
    EXPECT_EQ(e->entries[1].where.get(), &root->transform().find("X")->gameObject());
}

TEST_F(SceneFiles, BuiltOutsideASceneBuildTheTreeWakesAtOnceUnderItsParent) {
    // The parent stands in the runtime already and is active, so what is built under it can wake
    // straight away.
    GameObject& holder = rt.createObject("Holder");
    auto file = parse(R"({"objects": [{"name": "Piece", "children": [{"name": "Part",
        "components": [{"type": "Everything", "fields": {"other": "Piece"}}]}]}]})");
    std::string error;
    GameObject* root = nullptr;
    // The parent is passed by its transform. No frame is run after this call, so the checks below
    // see what the build itself has done.
    ASSERT_TRUE(file->build(rt, error, &holder.transform(), &root, &assets)) << error;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform().parent(), &holder.transform());
    auto* part = root->transform().find("Part")->gameObject().getComponent<Everything>();
    EXPECT_EQ(part->awakes, 1);
    // Waking within the build still comes after the references are set, as it does when a whole
    // scene is loaded.
    EXPECT_TRUE(part->awakeSawOther);
    // The path is "Piece" and not "Holder/Piece": paths in a file start at the file's own roots,
    // wherever the tree is hung.
    EXPECT_EQ(part->other.get(), root);
    // A file can be built again: each build makes its own objects.
    GameObject* second = nullptr;
    // A Piece from the first build is already under the same parent, so this also checks that the
    // second tree points to its own root and not to the earlier one.
    ASSERT_TRUE(file->build(rt, error, &holder.transform(), &second, &assets)) << error;
    EXPECT_NE(second, root);
    EXPECT_EQ(
        second->transform().find("Part")->gameObject().getComponent<Everything>()->other.get(),
        second);
}

TEST_F(SceneFiles, ReadRefusesAMissingFileNamingIt) {
    std::string error;
    // A file that cannot be opened gives a null pointer and a message, and nothing is thrown for
    // the caller to catch.
    EXPECT_EQ(SceneFile::read("no-such-folder/none.json", error), nullptr);
    // The path appears as it was passed in, followed by the system's own text for the error, so
    // the end of the message depends on the platform's wording.
    EXPECT_EQ(error, "no-such-folder/none.json: cannot be read (No such file or directory)");
}

} // namespace
