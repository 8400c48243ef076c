// The typewriters: real time against game time, empty texts, zero pauses, the key click on
// lowercase ASCII only, 16-bit code units, double activation and deactivation mid-way.
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "presentation/AutoTyping.h"
#include "presentation/PresentationTypes.h"
#include "presentation/detail/CodeUnits.h"
#include "presentation/string_type.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A quarter is exact in binary, so frames add up without rounding: one covers a 0.25f pause and
// two cover a 0.5f pause.
constexpr double kFrame = 0.25;

struct TypeWorld : testing::Test {
    Runtime rt;
    LogCapture log;
    GameObject& screen = rt.createObject("Screen");
    Text& shown = screen.addComponent<Text>();
    GameObject& ok = rt.createObject("Ok");

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(kFrame);
    }
    /// An inactive typist object; activate it to type.
    AutoTyping& autoTyping(std::string text, float delay) {
        GameObject& o = rt.createObject("Typist");
        // Switched off before the component goes on, so that typing cannot begin until the fields
        // below are filled in.
        o.setActive(false);
        auto& a = o.addComponent<AutoTyping>();
        a.typingtxt = std::move(text);
        a.cointaintxt = &shown;
        a.typingdelay = delay;
        a.ok = &ok;
        return a;
    }
    // Adds the typist to screen itself, because string_type types into the Text on its own object.
    // Screen stays inactive until the test activates it, which starts the typing.
    string_type& stringType(std::string text, float wait, AudioSource* click = nullptr) {
        screen.setActive(false);
        auto& s = screen.addComponent<string_type>();
        s.text = std::move(text);
        s.wait = wait;
        s.audio_source = click;
        return s;
    }
};

TEST_F(TypeWorld, AutoTypingAppendsOnRealTimeThenShowsOk) {
    shown.setText("> ");
    auto& typist = autoTyping("Hi", 0.5f);
    // With game time stopped only real time moves, so text that still grows shows that typingdelay
    // is counted in real time.
    Time::setTimeScale(0);
    typist.gameObject().setActive(true);
    EXPECT_FALSE(ok.activeSelf());
    // Activation types the first character before a frame has run and appends it to what the
    // element holds.
    EXPECT_EQ(shown.text(), "> H");
    frames(2);
    EXPECT_EQ(shown.text(), "> Hi");
    EXPECT_FALSE(ok.activeSelf());
    // The last character is followed by one more full pause: H at 0 s, i at 0.5 s, Ok at 1 s.
    frames(2);
    EXPECT_TRUE(ok.activeSelf());
}

TEST_F(TypeWorld, AnEmptyTextShowsOkAtOnceAndStringTypeOnlyClears) {
    auto& typist = autoTyping("", 5);
    typist.gameObject().setActive(true);
    EXPECT_TRUE(ok.activeSelf());

    shown.setText("old");
    stringType("", 5);
    screen.setActive(true);
    EXPECT_EQ(shown.text(), "");
}

TEST_F(TypeWorld, AZeroPauseTypesOneCharacterAFrame) {
    auto& typist = autoTyping("abc", 0);
    typist.gameObject().setActive(true);
    std::vector<std::string> seen{shown.text()};
    // The a is there on activation, then b and c take a frame each. The third frame adds no
    // character, and Ok is showing by its end.
    for (int i = 0; i < 3; ++i) {
        frames(1);
        seen.push_back(shown.text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "abc", "abc"}));
    EXPECT_TRUE(ok.activeSelf());
}

TEST_F(TypeWorld, StringTypeClicksForLowercaseAsciiLettersOnlyAndStandsStillWhenPaused) {
    GameObject& keys = rt.createObject("Keys");
    auto& click = keys.addComponent<AudioSource>();
    click.setClip(std::make_shared<AudioClip>());
    click.setPlayOnAwake(false);
    // Two words with one capital, an accented letter, a digit and punctuation.
    const std::string text = "Hello w\xC3\xB6rld 1!";
    stringType(text, 0.25f, &click);
    shown.setText("old");
    screen.setActive(true);
    EXPECT_EQ(shown.text(), "H");
    Time::setTimeScale(0);
    frames(4);
    EXPECT_EQ(shown.text(), "H");
    Time::setTimeScale(1);
    // Of the 14 characters, 13 are left at one a frame, so 20 frames are enough. The capital, the
    // accented letter, the digit, the spaces and the punctuation make no click, which leaves
    // eight.
    frames(20);
    EXPECT_EQ(shown.text(), text);
    EXPECT_EQ(click.plays().size(), 8u); // e l l o w r l d
}

TEST_F(TypeWorld, ACharacterBeyond16BitsTakesTwoPausesAndIsNeverShownInHalves) {
    const std::string grin = "\xF0\x9F\x98\x80";
    // The four bytes are one character of two 16-bit units. The first unit gives an empty string
    // and the second the whole character, so it costs two pauses and no part of its bytes is
    // shown.
    EXPECT_EQ(presentation::detail::codeUnits("a" + grin + "b"),
              (std::vector<std::string>{"a", "", grin, "b"}));
    // Broken bytes are typed as they are, one unit each.
    EXPECT_EQ(presentation::detail::codeUnits("\xC3x\xFF"),
              (std::vector<std::string>{"\xC3", "x", "\xFF"}));

    stringType("a" + grin + "b", 0.25f);
    screen.setActive(true);
    std::vector<std::string> seen{shown.text()};
    for (int i = 0; i < 3; ++i) {
        frames(1);
        seen.push_back(shown.text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a", "a" + grin, "a" + grin + "b"}));
}

TEST_F(TypeWorld, AutoTypingTwiceOnAnEmptyElementShowsTheTextTwice) {
    auto& typist = autoTyping("ok", 0.25f);
    typist.gameObject().setActive(true);
    frames(2);
    typist.gameObject().setActive(false);
    // A second activation starts from the first character again and does not clear the element, so
    // the new ok lands behind the old one.
    typist.gameObject().setActive(true);
    frames(2);
    EXPECT_EQ(shown.text(), "okok");
}

TEST_F(TypeWorld, DeactivatingStopsWhereItWasAndStringTypeStartsOverCleared) {
    stringType("abcdef", 0.25f);
    screen.setActive(true);
    frames(2);
    screen.setActive(false);
    // The a came on activation, b and c in two frames. These four frames would finish the text if
    // time still counted for an inactive object.
    frames(4);
    EXPECT_EQ(shown.text(), "abc");
    screen.setActive(true);
    EXPECT_EQ(shown.text(), "a");
}

TEST(Typewriters, BothLoadFromASceneWithTheirReferences) {
    registerEngineTypes(Registry::global());
    registerPresentationTypes(Registry::global());
    Runtime rt;
    std::string error;
    auto file = SceneFile::parse(R"({"objects": [
      {"name": "Board", "components": [{"type": "Text"}, {"type": "AudioSource"}]},
      {"name": "Next", "active": true},
      {"name": "Intro", "components": [{"type": "AutoTyping", "fields": {"typingtxt": "Hi",
        "cointaintxt": "Board", "typingdelay": 1, "ok": "Next"}}]},
      {"name": "Caption", "components": [{"type": "Text"}, {"type": "string_type", "fields": {
        "text": "go", "wait": 1, "audio_source": "Board"}}]}
    ]})",
                                 "typewriters.json", error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->build(rt, error)) << error;
    // Building alone types the first characters; no frame runs. Next starts active, so finding it
    // inactive shows that the ok reference was resolved.
    EXPECT_EQ(rt.findByPath("Board")->getComponent<Text>()->text(), "H");
    EXPECT_FALSE(rt.findByPath("Next")->activeSelf());
    EXPECT_EQ(rt.findByPath("Caption")->getComponent<Text>()->text(), "g");
}

TEST_F(TypeWorld, StringTypeWithoutATextElementSaysSo) {
    GameObject& bare = rt.createObject("Bare");
    bare.setActive(false);
    bare.addComponent<string_type>().text = "abc";
    bare.setActive(true);
    // The missing Text is reported on activation, with the object and component named.
    EXPECT_TRUE(log.contains("Bare (string_type): no Text on this object to type into; add one"));
}

} // namespace
