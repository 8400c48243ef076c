// The sandbox native bridge: QualityControl's calls and errors for unknown names.
#include "platform/sandbox/bridge/SandboxNativeBridge.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Calls the sandbox native bridge by class and method name and checks both the result and the
// record it keeps. QualityControl is there from the start and must be created before it is
// started; other classes have to be registered first.
TEST(SandboxNativeBridge, QualityControlRecordsCreateThenStart) {
    SandboxNativeBridge bridge;
    EXPECT_TRUE(bridge.hasClass("QualityControl"));
    EXPECT_TRUE(bridge.callStatic("QualityControl", "create", {}).ok);
    EXPECT_TRUE(bridge.callStatic("QualityControl", "start", {"splash"}).ok);
    EXPECT_EQ(bridge.qualityControlCalls(), (std::vector<std::string>{"create", "start"}));
    EXPECT_TRUE(bridge.qualityControlStarted());
    auto calls = bridge.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].activity, "splash");
}

TEST(SandboxNativeBridge, UnknownNamesAndWrongOrderAnswerErrors) {
    SandboxNativeBridge bridge;
    // No create came before, so this start must fail and leave qualityControlStarted false.
    auto start = bridge.callStatic("QualityControl", "start", {});
    EXPECT_FALSE(start.ok);
    EXPECT_NE(start.error.find("before QualityControl.create"), std::string::npos);
    EXPECT_FALSE(bridge.qualityControlStarted());

    auto cls = bridge.callStatic("Nothing", "create", {});
    EXPECT_EQ(cls.error, "no native class 'Nothing'");
    auto method = bridge.callStatic("QualityControl", "stop", {});
    EXPECT_EQ(method.error, "native class 'QualityControl' has no static method 'stop'");
    // Failed calls are recorded as well: the early start, the unknown class and the unknown method
    // make three.
    EXPECT_EQ(bridge.calls().size(), 3u);
    EXPECT_FALSE(bridge.calls()[2].ok);

    // Registering a function makes both a new class name and its method callable.
    bridge.registerStatic("Haptics", "buzz", [](const NativeContext&) {
        return NativeCallResult{true, {}};
    });
    EXPECT_TRUE(bridge.callStatic("Haptics", "buzz", {}).ok);
}

} // namespace
} // namespace platform
