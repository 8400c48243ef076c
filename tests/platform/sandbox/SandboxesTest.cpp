// The owner of the sandboxes: installation as the game's services and the options it starts
// with.
#include "platform/sandbox/Sandboxes.h"

#include "tests/platform/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace platform {
namespace {

TEST(Sandboxes, InstallAsTheServicesUntilDestroyed) {
    test::ScratchFolder folder;
    clearServices();
    {
        Sandboxes sandboxes{SandboxOptions{.dataFolder = folder.path()}};
        EXPECT_EQ(services().ads, nullptr) << "installing is explicit";
        sandboxes.install();
        Services s = services();
        EXPECT_EQ(s.ads, &sandboxes.ads());
        EXPECT_EQ(s.consent, &sandboxes.consent());
        EXPECT_EQ(s.analytics, &sandboxes.analytics());
        EXPECT_EQ(s.remoteConfig, &sandboxes.remoteConfig());
        EXPECT_EQ(s.review, &sandboxes.review());
        EXPECT_EQ(s.nativeBridge, &sandboxes.nativeBridge());
    }
    EXPECT_EQ(services(), Services{}) << "no dangling pointers after the sandboxes are gone";

    // Tests may install their own; a sandbox set that is not installed leaves them alone.
    SandboxNativeBridge mine;
    setServices(Services{.nativeBridge = &mine});
    { Sandboxes other{SandboxOptions{.dataFolder = folder.path()}}; }
    EXPECT_EQ(services().nativeBridge, &mine);
    clearServices();
}

TEST(Sandboxes, StartInTheConfiguredModeWithTheConfiguredDocument) {
    test::ScratchFolder folder;
    std::filesystem::path document = folder.path() / "my.json";
    std::ofstream(document) << R"({"SDK_adTimerInter": 61})";
    Sandboxes sandboxes{SandboxOptions{
        .dataFolder = folder.path(), .mode = DeliveryMode::Manual, .remoteDocument = document}};
    std::optional<FetchResult> fetched;
    sandboxes.remoteConfig().fetch(0, [&](const FetchResult& r) { fetched = r; });
    // Manual: frames go by and the answer waits for the test.
    sandboxes.advance(5);
    EXPECT_FALSE(fetched);
    ASSERT_EQ(sandboxes.pending().size(), 1u);
    ASSERT_TRUE(sandboxes.deliverNext());
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->status, FetchStatus::Success) << fetched->reason;
    bool activated = false;
    sandboxes.remoteConfig().activate([&](const ActivateResult& r) { activated = r.ok; });
    sandboxes.deliverAll();
    ASSERT_TRUE(activated);
    // The values come from the configured document.
    auto value = sandboxes.remoteConfig().getLong("SDK_adTimerInter");
    EXPECT_EQ(value.value, 61);
    EXPECT_EQ(value.source, ValueSource::Remote);
}

} // namespace
} // namespace platform
