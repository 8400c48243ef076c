// Ease curves: how a tween's progress through one pass (0 to 1) maps to the share of the way
// from its start value to its end value. The usual families, each in, out and in-out.
#pragma once

namespace platform::tween {

enum class Ease : unsigned char {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The curve a tween gets when its maker names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The curve's value at progress `t` (clamped to 0..1). Every curve gives 0 at 0 and 1 at 1;
/// back and elastic overshoot in between.
float evaluate(Ease ease, float t);

/// Every curve with its name, in declaration order (scene files write the names).
struct EaseName {
    const char* name;
    Ease ease;
};
extern const EaseName kEaseNames[31];

} // namespace platform::tween
