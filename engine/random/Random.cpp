// A 32-bit Mersenne Twister mapped to ranges by hand, so a seed gives the same picks with
// every standard library (distributions are not specified bit for bit).
#include "engine/random/Random.h"

#include "engine/runtime/RunStatic.h"

#include <random>

namespace engine {

namespace {
constexpr std::uint32_t kDefaultSeed = 5489u;
RunStatic<std::mt19937> g_engine{std::mt19937(kDefaultSeed)};
} // namespace

void Random::initState(std::uint32_t seed) {
    g_engine.get().seed(seed);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    std::uint64_t pick = (static_cast<std::uint64_t>(g_engine.get()()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
    return static_cast<float>(static_cast<double>(g_engine.get()()) / 4294967295.0);
}

} // namespace engine
