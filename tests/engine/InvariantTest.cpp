// The runtime's invariant checks: a broken one reaches the installed handler, and without one
// the run stops with a line that says where.
#include "engine/log/Invariant.h"

#include "engine/runtime/Runtime.h"
#include "engine/runtime/detail/HookList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_seen;

void record(const InvariantFailure& f) {
    g_seen.push_back(std::string(f.what) + " @ " + f.file);
}

class Plain : public Component {};

} // namespace

TEST(Invariant, ABrokenOneReachesTheInstalledHandlerAndTheRunGoesOn) {
    if (!invariantsChecked()) GTEST_SKIP() << "this build does not check invariants";
    g_seen.clear();
    InvariantHandler previous = setInvariantHandler(&record);
    Runtime rt;
    Plain& c = rt.createObject("A").addComponent<Plain>();
    detail::HookList pass(0);
    pass.add(&c);
    pass.add(&c); // cannot happen from the runtime: it joins a pass only when it is enabled
    int visits = 0;
    pass.run([&](Component*) { ++visits; });
    setInvariantHandler(previous);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0], "a component joins a per-frame pass it is in already @ "
                         "engine/runtime/detail/HookList.h");
    EXPECT_EQ(pass.size(), 1u);
    pass.remove(&c);
}

TEST(InvariantDeathTest, WithoutAHandlerTheRunStopsNamingThePlace) {
    if (!invariantsChecked()) GTEST_SKIP() << "this build does not check invariants";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Runtime rt;
            Plain& c = rt.createObject("A").addComponent<Plain>();
            detail::HookList pass(0);
            pass.add(&c);
            pass.add(&c);
        },
        "Runtime invariant broken at engine/runtime/detail/HookList.h:[0-9]+: a component joins "
        "a per-frame pass it is in already");
}
