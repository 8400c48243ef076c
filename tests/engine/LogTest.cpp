// Log lines quote outside text; bytes that are not UTF-8 are shown escaped, valid text unchanged.
#include "engine/log/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Feeds byte strings through escapeInvalidUtf8 and then through Log::error, expecting the same
// escaped form from both. Callers can therefore log raw text without escaping it first.
struct Utf8Case {
    const char* label;
    const char* raw;
    const char* shown;
};

class LogText : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(LogText, BytesThatAreNotUtf8AreEscapedAndTheRestKept) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(escapeInvalidUtf8(c.raw), c.shown);
    // Must exist before the line is logged, or there is nothing to search afterwards.
    LogCapture log;
    Log::error(std::string("Cannot load ") + c.raw);
    EXPECT_TRUE(log.hasLine(std::string("Cannot load ") + c.shown));
}

// CutShortThenValid shows where decoding resumes: F0 9F opens a four-byte character, C3 cannot
// continue it, so those two bytes are escaped and C3 A9 is kept as a character. The Ascii row
// shows that a backslash already in the text is not doubled.
INSTANTIATE_TEST_SUITE_P(
    Table, LogText,
    ::testing::Values(Utf8Case{"Ascii", "plain \\ text", "plain \\ text"},
                      Utf8Case{"ValidMultiByte", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xBC",
                               "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xBC"},
                      Utf8Case{"Latin1Byte", "Caf\xE9!", "Caf\\xE9!"},
                      Utf8Case{"LoneContinuation", "a\x80z", "a\\x80z"},
                      Utf8Case{"Overlong", "\xC0\xAF", "\\xC0\\xAF"},
                      Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                      Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
                      Utf8Case{"CutShort", "\xE2\x82", "\\xE2\\x82"},
                      Utf8Case{"CutShortThenValid", "\xF0\x9F\xC3\xA9", "\\xF0\\x9F\xC3\xA9"},
                      Utf8Case{"NeverInUtf8", "\xFF\xFE", "\\xFF\\xFE"}),
    [](const auto& p) { return std::string(p.param.label); });

} // namespace
