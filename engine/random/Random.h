// The runtime's random source: whole numbers and fractions picked uniformly. Each new runtime
// starts from the same seed, so headless runs repeat; the game seeds it once at start-up.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void initState(std::uint32_t seed);
    /// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    /// A fraction in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    /// A fraction in [0, 1].
    static float value();
};

} // namespace engine
