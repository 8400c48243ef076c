/*
 * Maps the progress of a tween, 0 to 1, to an eased value, and lists the curves with their names.
 * evaluate settles the two ends first, so the formulas below it see only values strictly between 0
 * and 1. The power and bounce curves go through small helpers, while the others are written out in
 * the switch. Back and elastic curves leave the range 0 to 1 on the way, so callers must not count
 * on it.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace platform::tween {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Overshoot of the back curves (about 10%), and its in-out variant.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Oscillation periods of the elastic curves.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Four parabola arcs that touch 1 where they meet. As n is d squared, the first reaches 1 at t =
// 1/d. The later ones shift t to the middle of their arc and add its lowest value: the second
// spans 1/d to 2/d, dips to 0.75 at 1.5/d and is back at 0.25 + 0.75 = 1 at its end.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Whole powers by multiplication: the per-frame pass runs these for every tween.
template <int P> float power(float x) {
    float r = x;
    for (int i = 1; i < P; ++i)
        r *= x;
    return r;
}
// The power curve turned about its middle, so it starts fast and ends slowly: outPow<2>(0.25) is 1
// - 0.75 * 0.75 = 0.4375.
template <int P> float outPow(float t) {
    return 1 - power<P>(1 - t);
}
// The in-out form of a power curve of degree P.
template <int P> float inOutPow(float t) {
    // The factor 2^(P-1) makes the halves meet at 0.5. For P = 3, t = 0.25 gives 4 * 0.015625 =
    // 0.0625, and both formulas give 0.5 at the middle. P must be at least 2, since power returns
    // x itself for any lower degree.
    return t < 0.5f ? power<P - 1>(2.0f) * power<P>(t) : 1 - power<P>(-2 * t + 2) / 2;
}

} // namespace

// The first test is written as a negation so that NaN, which fails every comparison, also gives 0.
float evaluate(Ease ease, float t) {
    // The ends are exact for every curve, so a finished tween sits exactly on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
        return power<2>(t);
    case Ease::OutQuad:
        return outPow<2>(t);
    case Ease::InOutQuad:
        return inOutPow<2>(t);
    case Ease::InCubic:
        return power<3>(t);
    case Ease::OutCubic:
        return outPow<3>(t);
    case Ease::InOutCubic:
        return inOutPow<3>(t);
    case Ease::InQuart:
        return power<4>(t);
    case Ease::OutQuart:
        return outPow<4>(t);
    case Ease::InOutQuart:
        return inOutPow<4>(t);
    case Ease::InQuint:
        return power<5>(t);
    case Ease::OutQuint:
        return outPow<5>(t);
    case Ease::InOutQuint:
        return inOutPow<5>(t);
    case Ease::InExpo:
        // Tends to 2^-10, about 0.001, near t = 0 rather than to 0; the early return above
        // supplies the exact start.
        return std::exp2(10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc:
        // t is below 1 here, so the root never gets a negative number.
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                        : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
        // Runs below 0 first: t = 0.5 gives about 0.338 - 0.425 = -0.088.
        return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        float u = 2 * t;
        if (t < 0.5f) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
        // Moves u from 1..2 to -1..0, so the second half mirrors the first; at t = 0.5 it gives
        // (-1 + 2) / 2 = 0.5.
        u -= 2;
        return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::InElastic:
        // The swing doubles with every 0.1 of t. The 10.75 puts the sine at -1 for t = 1, so the
        // curve arrives at 1.
        return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic);
    case Ease::OutElastic:
        return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
        // At t = 0.5 the sine is -1 in both formulas, and each gives 0.5.
        return t < 0.5f
                   ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                   : std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut) / 2 + 1;
    case Ease::InBounce:
        return 1 - outBounce(1 - t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        // Each half runs a whole bounce at double speed and half height, meeting at 0.5.
        return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    // An Ease value without a case falls back to linear.
    return t;
}

// `#e` spells the enumerator as text, so a name can't drift from its value.
#define CRINDLE_EASE(e)                                                                            \
    EaseName {                                                                                     \
#e, Ease::e                                                                                \
    }
// The size is fixed: a new curve needs a case in evaluate, an entry here and a larger count.
const EaseName kEaseNames[31] = {
    CRINDLE_EASE(Linear),       CRINDLE_EASE(InSine),    CRINDLE_EASE(OutSine),
    CRINDLE_EASE(InOutSine),    CRINDLE_EASE(InQuad),    CRINDLE_EASE(OutQuad),
    CRINDLE_EASE(InOutQuad),    CRINDLE_EASE(InCubic),   CRINDLE_EASE(OutCubic),
    CRINDLE_EASE(InOutCubic),   CRINDLE_EASE(InQuart),   CRINDLE_EASE(OutQuart),
    CRINDLE_EASE(InOutQuart),   CRINDLE_EASE(InQuint),   CRINDLE_EASE(OutQuint),
    CRINDLE_EASE(InOutQuint),   CRINDLE_EASE(InExpo),    CRINDLE_EASE(OutExpo),
    CRINDLE_EASE(InOutExpo),    CRINDLE_EASE(InCirc),    CRINDLE_EASE(OutCirc),
    CRINDLE_EASE(InOutCirc),    CRINDLE_EASE(InBack),    CRINDLE_EASE(OutBack),
    CRINDLE_EASE(InOutBack),    CRINDLE_EASE(InElastic), CRINDLE_EASE(OutElastic),
    CRINDLE_EASE(InOutElastic), CRINDLE_EASE(InBounce),  CRINDLE_EASE(OutBounce),
    CRINDLE_EASE(InOutBounce),
};
#undef CRINDLE_EASE

} // namespace platform::tween
