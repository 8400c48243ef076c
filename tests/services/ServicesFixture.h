// A runtime with the sandbox services installed (deterministic delivery unless a test switches),
// a scene list with a splash scene holding the service object, and helpers to drive frames.
#pragma once

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/HeadlessDriver.h"
#include "platform/sandbox/SandboxServices.h"
#include "platform/sandbox/Sandboxes.h"
#include "services/CSBanners.h"
#include "services/CSGooglePlayReviewManager.h"
#include "services/CSInterestitials.h"
#include "services/CSOpenAds.h"
#include "services/CSRewardedInterestitial.h"
#include "services/CSRewardedVideo.h"
#include "services/CSUtility.h"
#include "services/ServiceTypes.h"
#include "tests/platform/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace services::test {

// Builds and tears down a headless runtime around each service test. Set-up registers the types,
// creates the runtime, fixes its clock, installs the sandboxes and adds an empty main menu scene;
// a test then calls loadSplash to get the hub and moves time on by running frames. Everything goes
// through the one runtime, which the driver refers to, so the driver is dropped first. This helper
// turns a UTC text into a clock time and reports a text that does not parse as a test failure.
inline engine::WallClock::TimePoint utc(const char* text) {
    engine::WallClock::TimePoint t;
    EXPECT_TRUE(engine::WallClock::parseUtc(text, t)) << text;
    return t;
}

/// What the splash scene's service object carries besides the hub.
struct ServiceObject {
    // When false, the hub is created without any of the five, for tests of a hub that stands
    // alone.
    bool managers = true; // the five advertisement managers
    bool review = true;   // CSGooglePlayReviewManager
};

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerServiceTypes(engine::Registry::global());
        rt = std::make_unique<engine::Runtime>();
        // The clock is fixed before the sandboxes are installed, so nothing they read from it
        // during installation depends on the real date.
        rt->clock().setUtcNow(utc("2026-12-23T08:00:00Z"));
        // The remote document path points into the test's own scratch folder, where the fixture
        // itself puts no such file.
        sb = &platform::installSandboxServices(*rt, data.path() / "no-remote-document.json",
                                               data.path());
        driver = std::make_unique<engine::HeadlessDriver>(*rt);
        // The name has to equal the hub's MainMenuSceneName set in loadSplash; the scene is empty
        // because only the switch to it matters here.
        rt->scenes().addScene({"MainMenu", [](engine::Scene&) { return true; }});
    }
    void TearDown() override {
        // The driver was built on a reference to the runtime, so it has to go before the runtime
        // does.
        driver.reset();
        rt.reset();
    }

    /// Loads the splash scene with the service object; `configure` sets the hub's scene values
    /// (before it wakes). Returns the hub; its start runs in the next frame.
    CSUtility& loadSplash(std::function<void(CSUtility&)> configure = {},
                          ServiceObject carries = ServiceObject{},
                          std::function<void(engine::GameObject&)> more = {}) {
        // The captures are copies, apart from this, so the scene function does not depend on
        // loadSplash's parameters still being alive when the scene is loaded.
        int index = rt->scenes().addScene({"Splash", [=, this](engine::Scene&) {
                                               auto& o = rt->createObject("Services");
                                               auto& hub = o.addComponent<CSUtility>();
                                               // Both scene names have to match entries in the
                                               // runtime's scene list: this one is being added
                                               // here, the main menu was added in SetUp.
                                               hub.SplashSceneName = "Splash";
                                               hub.MainMenuSceneName = "MainMenu";
                                               hub.EnableLogs = true;
                                               hub.OpenAdID = "unit-open";
                                               hub.SimpleBannerId = "unit-banner";
                                               hub.BigBanner_Id = "unit-big-banner";
                                               hub.Interestitial_Id = "unit-inter";
                                               hub.RewardedVideo_Id = "unit-rewarded";
                                               hub.RewardedInterestitial_Id = "unit-rewarded-inter";
                                               // Runs after the defaults above, so a test can
                                               // replace any of them, for example the unit
                                               // identifiers.
                                               if (configure) configure(hub);
                                               if (carries.managers) {
                                                   o.addComponent<CSBanners>();
                                                   o.addComponent<CSInterestitials>();
                                                   o.addComponent<CSRewardedVideo>();
                                                   o.addComponent<CSRewardedInterestitial>();
                                                   o.addComponent<CSOpenAds>();
                                               }
                                               if (carries.review)
                                                   o.addComponent<CSGooglePlayReviewManager>();
                                               // Comes last, so the callback finds the hub and the
                                               // chosen managers already on the object and can look
                                               // them up with getComponent.
                                               if (more) more(o);
                                               return true;
                                           }});
        // The scene is loaded within this call, without a frame, which is why the hub can be
        // fetched on the next line.
        rt->scenes().loadSceneNow(index);
        CSUtility* hub = CSUtility::Instance();
        EXPECT_NE(hub, nullptr);
        return *hub;
    }

    void runSeconds(double seconds) { driver->runSeconds(seconds); }
    void runFrames(long frames) { driver->runFrames(frames); }

    // Declared before the runtime, so the folder is removed after the runtime and its services are
    // gone.
    platform::test::ScratchFolder data;
    std::unique_ptr<engine::Runtime> rt;
    // Not owned here: it points at what installSandboxServices returned and is valid only between
    // SetUp and TearDown.
    platform::Sandboxes* sb = nullptr;
    std::unique_ptr<engine::HeadlessDriver> driver;
    engine::LogCapture logs;
};

} // namespace services::test
