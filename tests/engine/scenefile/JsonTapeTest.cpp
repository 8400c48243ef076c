// The scene files' JSON reader: it must accept exactly what nlohmann::json accepts and give the
// same values, and name the line and column of the first fault.
#include "engine/scenefile/detail/JsonTape.h"

#include <gtest/gtest.h>

using engine::detail::JsonTape;
using nlohmann::json;

namespace {

// Feeds one text to nlohmann::json and to JsonTape and compares first the verdicts, then the
// values, with nlohmann as the reference. The single tests after it cover the depth limit, keys
// given twice and the place and wording of fault messages. In all of them parse fills the tape
// first; toJson and errorOffset then read what that parse left.
class JsonTexts : public ::testing::TestWithParam<std::string> {};

TEST_P(JsonTexts, AgreeWithNlohmann) {
    const std::string& text = GetParam();
    json expected;
    bool accepted = true;
    try {
        expected = json::parse(text);
    } catch (const json::exception&) {
        // The base class is caught because a number overflow such as 1e400 is thrown as
        // out_of_range, not as parse_error, and must count as a refusal too.
        accepted = false;
    }
    JsonTape tape;
    JsonTape::Status status = tape.parse(text);
    ASSERT_EQ(status == JsonTape::Status::Ok, accepted) << text;
    if (!accepted) return;
    json got;
    std::string twice;
    ASSERT_TRUE(tape.toJson(0, got, twice)) << twice;
    // This compares numbers across kinds, so 1 would equal 1.0; the dumps compared next tell them
    // apart.
    EXPECT_EQ(got, expected) << text;
    // Integers keep nlohmann's own kinds: signed below zero, unsigned otherwise.
    EXPECT_EQ(got.dump(), expected.dump());
}

// Texts holding a zero byte need an explicit length: as a plain literal "[1]\0" would end at the
// zero and become [1], which is accepted.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonTexts,
    ::testing::Values(
        // Accepted.
        "{}", "[]", " \t\r\n{ \"a\" : [1, -2, 3.5, -0, 0.0, 1e3, 1E-2, 2.5e+2] } \n", "null",
        "true", "\"\"", "\"\\u00e9\\u20ac\\ud83d\\ude00 \\\" \\\\ \\/ \\b\\f\\n\\r\\t\"",
        "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"", "\xEF\xBB\xBF{\"bom\": 1}",
        "9223372036854775807", "-9223372036854775808", "18446744073709551615",
        "18446744073709551616", "-9223372036854775809", "-1e-400", "[[[[[[[[[[]]]]]]]]]]",
        "{\"a\":{\"b\":{\"c\":[{}]}}}",
        // Refused.
        "1e400", "", " ", "{", "}", "[1,]", "[,1]", "{\"a\"}", "{\"a\":}", "{\"a\":1,}", "{a:1}",
        "01", "1.", ".5", "-", "+1", "1e", "1e+", "0x10", "tru", "nul", "NaN", "Infinity", "[1 2]",
        "\"abc", "\"\\x\"", "\"\\u12\"", "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"",
        std::string("\"a\x01\""), "\"\xC0\xAF\"", "\"\xE0\x80\xAF\"", "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"", "\"\xFF\"", "\"\xC3\"", "\xEF\xBB{}", "{} {}", "[1] x",
        std::string("[1]\0", 4), std::string("[1]\0x", 5), std::string("[\0]", 3), "// comment\n{}",
        "{\"a\":1}/**/"));

TEST(JsonTape, ANumberTooBigForADoubleIsNamedWithItsPlace) {
    JsonTape tape;
    EXPECT_EQ(tape.parse("[1,\n 2e400]"), JsonTape::Status::Malformed);
    EXPECT_EQ(engine::detail::malformedJsonMessage("[1,\n 2e400]", "f.json", tape.errorOffset()),
              "f.json:2:6: malformed JSON: number overflow parsing '2e400'");
}

TEST(JsonTape, RefusesNestingBeyondItsLimit) {
    std::string deep(JsonTape::kMaxDepth + 1, '[');
    JsonTape tape;
    EXPECT_EQ(tape.parse(deep), JsonTape::Status::TooDeep);
    // Offsets count from 0, so the brackets that fit sit at 0 to kMaxDepth - 1 and the first one
    // too many at kMaxDepth.
    EXPECT_EQ(tape.errorOffset(), JsonTape::kMaxDepth);
    std::string fits =
        std::string(JsonTape::kMaxDepth, '[') + std::string(JsonTape::kMaxDepth, ']');
    EXPECT_EQ(tape.parse(fits), JsonTape::Status::Ok);
}

TEST(JsonTape, FindsKeysGivenTwice) {
    JsonTape tape;
    // A repeated key does not stop the parse; the conversion finds it, here one object below the
    // root.
    ASSERT_EQ(tape.parse(R"({"a": 1, "b": {"c": 1, "c": 2}})"), JsonTape::Status::Ok);
    json out;
    std::string twice;
    EXPECT_FALSE(tape.toJson(0, out, twice));
    EXPECT_EQ(twice, "c");
}

TEST(JsonTape, MalformedMessagesGiveLineAndColumnOfTheFault) {
    // Line and column agree with nlohmann's own count, whichever way the lines end.
    const std::string texts[] = {"{\"a\":\n  [1,\n   2,,]}", "{\r\n\"a\" 1}", "[1,\n\n", "\n\n  x"};
    for (const std::string& t : texts) {
        // The offset passed is 0 although the fault lies further on, so the place of a syntax
        // fault must not depend on it.
        std::string message = engine::detail::malformedJsonMessage(t, "f.json", 0);
        std::string nlohmannMessage;
        try {
            json ignored = json::parse(t);
        } catch (const json::parse_error& e) {
            nlohmannMessage = e.what();
        }
        auto at = nlohmannMessage.find("at line ");
        ASSERT_NE(at, std::string::npos) << nlohmannMessage;
        std::string line = nlohmannMessage.substr(at + 8, nlohmannMessage.find(',', at) - at - 8);
        auto col = nlohmannMessage.find("column ") + 7;
        std::string column = nlohmannMessage.substr(col, nlohmannMessage.find(':', col) - col);
        EXPECT_EQ(message.substr(0, message.find(": malformed")), "f.json:" + line + ":" + column)
            << message;
    }
    EXPECT_EQ(engine::detail::malformedJsonMessage("{\"a\":\n  [1,\n   2,,]}", "f.json", 0),
              "f.json:3:6: malformed JSON: syntax error while parsing value - unexpected ','; "
              "expected '[', '{', or a literal");
}

} // namespace
