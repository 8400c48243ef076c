// The random source: ranges and their ends, seeding, and every new runtime replaying the same
// sequence (so headless runs are deterministic).
#include "engine/random/Random.h"

#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace engine;

namespace {

// Each call moves the generator on, so two equal lists mean that both calls started from the same
// state.
std::vector<int> draw(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::range(0, 1000));
    return out;
}

TEST(Random, IntegerRangeExcludesItsMaximumAndCoversTheRest) {
    Runtime rt;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The values are -2, -1, 0, 1 and 2. With an even spread, the chance that 2000 draws miss one
    // of them is practically nil.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::range(4, 4), 4); // empty range: the minimum
    EXPECT_EQ(Random::range(4, 1), 4);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
    Runtime rt;
    for (int i = 0; i < 2000; ++i) {
        float v = Random::range(0.5f, 1.5f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LE(v, 1.5f);
    }
}

TEST(Random, SameSeedSameSequenceAndEachRuntimeStartsFromTheDefault) {
    std::vector<int> first, again;
    {
        // The block ends this runtime before the next one is made, so the two never overlap.
        Runtime rt;
        first = draw(20);
    }
    {
        Runtime rt;
        again = draw(20);
        Random::initState(42);
        std::vector<int> a = draw(20);
        // Twenty draws have moved the state on since the first seeding; seeding again must rewind
        // it.
        Random::initState(42);
        EXPECT_EQ(draw(20), a);
        // Shows that the seed has an effect: 42 gives another sequence than the default start.
        EXPECT_NE(a, first);
    }
    EXPECT_EQ(again, first);
}

} // namespace
