// Every ease curve at five points against values worked out separately from the curves'
// standard closed forms (in double precision).
#include "platform/tween/Ease.h"

#include <array>
#include <gtest/gtest.h>

using namespace platform::tween;

namespace {

// Checks the ease curves against a table of expected values at five points in time, and checks the
// table itself against the library's list of named curves. The parameterised test runs once for
// each row; the plain test at the end compares the two lists entry by entry, so a curve added to
// the library without a row here is noticed.
struct CurveCase {
    const char* name;
    Ease ease;
    std::array<double, 5> at; // t = 0, 0.25, 0.5, 0.75, 1
};

// Rows must keep the order of kEaseNames, as the last test compares by index. Values can be worked
// out by hand: InQuad at 0.25 is 0.25 squared, 0.0625, and OutQuad is 1 - 0.75 squared, 0.4375.
// The Back and Elastic curves rightly leave the range 0..1 on the way, as OutBack does with
// 1.0876975 at the middle.
const CurveCase kCurves[] = {
    {"Linear", Ease::Linear, {0, 0.25, 0.5, 0.75, 1}},
    {"InSine", Ease::InSine, {0, 0.0761204675, 0.292893219, 0.617316568, 1}},
    {"OutSine", Ease::OutSine, {0, 0.382683432, 0.707106781, 0.923879533, 1}},
    {"InOutSine", Ease::InOutSine, {0, 0.146446609, 0.5, 0.853553391, 1}},
    {"InQuad", Ease::InQuad, {0, 0.0625, 0.25, 0.5625, 1}},
    {"OutQuad", Ease::OutQuad, {0, 0.4375, 0.75, 0.9375, 1}},
    {"InOutQuad", Ease::InOutQuad, {0, 0.125, 0.5, 0.875, 1}},
    {"InCubic", Ease::InCubic, {0, 0.015625, 0.125, 0.421875, 1}},
    {"OutCubic", Ease::OutCubic, {0, 0.578125, 0.875, 0.984375, 1}},
    {"InOutCubic", Ease::InOutCubic, {0, 0.0625, 0.5, 0.9375, 1}},
    {"InQuart", Ease::InQuart, {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {"OutQuart", Ease::OutQuart, {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {"InOutQuart", Ease::InOutQuart, {0, 0.03125, 0.5, 0.96875, 1}},
    {"InQuint", Ease::InQuint, {0, 0.0009765625, 0.03125, 0.237304688, 1}},
    {"OutQuint", Ease::OutQuint, {0, 0.762695312, 0.96875, 0.999023438, 1}},
    {"InOutQuint", Ease::InOutQuint, {0, 0.015625, 0.5, 0.984375, 1}},
    {"InExpo", Ease::InExpo, {0, 0.00552427173, 0.03125, 0.176776695, 1}},
    {"OutExpo", Ease::OutExpo, {0, 0.823223305, 0.96875, 0.994475728, 1}},
    {"InOutExpo", Ease::InOutExpo, {0, 0.015625, 0.5, 0.984375, 1}},
    {"InCirc", Ease::InCirc, {0, 0.0317541634, 0.133974596, 0.338562172, 1}},
    {"OutCirc", Ease::OutCirc, {0, 0.661437828, 0.866025404, 0.968245837, 1}},
    {"InOutCirc", Ease::InOutCirc, {0, 0.0669872981, 0.5, 0.933012702, 1}},
    {"InBack", Ease::InBack, {0, -0.0641365625, -0.0876975, 0.182590312, 1}},
    {"OutBack", Ease::OutBack, {0, 0.817409688, 1.0876975, 1.06413656, 1}},
    {"InOutBack", Ease::InOutBack, {0, -0.0996818437, 0.5, 1.09968184, 1}},
    {"InElastic", Ease::InElastic, {0, -0.00552427173, -0.015625, 0.0883883476, 1}},
    {"OutElastic", Ease::OutElastic, {0, 0.911611652, 1.015625, 1.00552427, 1}},
    {"InOutElastic", Ease::InOutElastic, {0, 0.0119694444, 0.5, 0.988030556, 1}},
    {"InBounce", Ease::InBounce, {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {"OutBounce", Ease::OutBounce, {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {"InOutBounce", Ease::InOutBounce, {0, 0.1171875, 0.5, 0.8828125, 1}},
};

// The parameterised runs are listed as All/EaseCurve, so they do not clash with the plain test
// that uses the same suite name.
class EaseCurve : public testing::TestWithParam<CurveCase> {};

TEST_P(EaseCurve, MatchesItsClosedFormAtKnownPoints) {
    const CurveCase& c = GetParam();
    // These times are exact in a float, so the input adds no rounding error. The tolerance of 2e-6
    // covers the float arithmetic in evaluate and the rounded digits in the table.
    const float ts[] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(evaluate(c.ease, ts[i]), c.at[static_cast<std::size_t>(i)], 2e-6)
            << c.name << " at t = " << ts[i];
    // Outside 0..1 a curve holds its ends.
    EXPECT_EQ(evaluate(c.ease, -0.5f), 0.0f);
    // The ends are compared exactly, without a tolerance, even for curves that overshoot between
    // them.
    EXPECT_EQ(evaluate(c.ease, 1.5f), 1.0f);
}

// The row's name becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(All, EaseCurve, testing::ValuesIn(kCurves),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(EaseCurve, EveryCurveIsInTheTableUnderItsOwnName) {
    // Must be an ASSERT: with lists of different lengths the loop below could read past the end of
    // the shorter one.
    ASSERT_EQ(std::size(kEaseNames), std::size(kCurves));
    for (std::size_t i = 0; i < std::size(kCurves); ++i) {
        EXPECT_STREQ(kEaseNames[i].name, kCurves[i].name);
        EXPECT_EQ(kEaseNames[i].ease, kCurves[i].ease);
    }
}

} // namespace
