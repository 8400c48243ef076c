// The service layer's fixture with the advertising set-up: unit identifiers, the app-open
// backdrop, a delivery mode per test, and probes that record when, where and how often a
// caller's action ran.
#pragma once

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/HeadlessDriver.h"
#include "platform/sandbox/SandboxServices.h"
#include "platform/sandbox/Sandboxes.h"
#include "services/CSBanners.h"
#include "services/CSFirebase.h"
#include "services/CSInterestitials.h"
#include "services/CSOpenAds.h"
#include "services/CSRewardedInterestitial.h"
#include "services/CSRewardedVideo.h"
#include "services/CSUtility.h"
#include "services/ServiceTypes.h"
#include "tests/services/ServicesFixture.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace adstest {

using namespace std::chrono_literals;
using platform::AdFormat;
using platform::AdPosition;
using platform::AdSize;

/// Counts the runs of one caller action and notes the frame and thread of the last one.
struct ActionProbe {
    int runs = 0;
    long frame = -1;
    std::thread::id thread;
};

class AdsFixture : public services::test::ServicesFixture {
protected:
    /// Delivery mode of the sandboxes; Manual tests deliver answers themselves.
    virtual platform::DeliveryMode deliveryMode() const {
        return platform::DeliveryMode::Deterministic;
    }

    void SetUp() override {
        ServicesFixture::SetUp();
        sb->setDeliveryMode(deliveryMode());
        rt->addFrameHook(engine::FramePhase::Begin, [this] { ++frame; });
    }

    /// The splash scene's service object with the unit identifiers, rewarded interstitials on
    /// and the app-open backdrop (under the service object, so it survives the switch to the
    /// main menu); `configure` sets more of the hub's scene values before it wakes.
    CSUtility& loadSplash(std::function<void(CSUtility&)> configure = {}) {
        auto settings = [configure](CSUtility& h) {
            h.Interestitial_Id = "inter-unit";
            h.RewardedVideo_Id = "rewarded-unit";
            h.RewardedInterestitial_Id = "rewinter-unit";
            h.SimpleBannerId = "banner-unit";
            h.BigBanner_Id = "bigbanner-unit";
            h.OpenAdID = "openad-unit";
            h.EnableRewardedInterestitial = true;
            if (configure) configure(h);
        };
        auto backdrop = [this](engine::GameObject& o) {
            auto& bg = rt->createObject("OpenAdBG", &o.transform());
            bg.setActive(false);
            o.getComponent<CSUtility>()->OpenAdBG = &bg;
        };
        hub = &ServicesFixture::loadSplash(settings, services::test::ServiceObject{}, backdrop);
        return *hub;
    }

    /// The splash scene, the start call and enough time for the client to be ready, the
    /// analytics service to start and the first loads to answer.
    void startAds(std::function<void(CSUtility&)> configure = {}) {
        loadSplash(std::move(configure));
        hub->initCSUtility(AdSize::standard(), AdPosition::Top, true);
        runSettled(3);
        ASSERT_TRUE(static_cast<bool>(hub->AdsSDKInitialized));
    }

    /// Moves the wall clock on by `seconds` without running frames.
    void advanceClock(double seconds) {
        rt->clock().setUtcNow(rt->clock().utcNow() +
                              std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                  std::chrono::duration<double>(seconds)));
    }
    /// Puts the last full-screen advertisement `seconds` into the past.
    void lastAdShownAgo(double seconds) {
        hub->lastAdShownTime =
            rt->clock().utcNow() - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                       std::chrono::duration<double>(seconds));
    }

    std::function<void()> action(ActionProbe& probe) {
        return [this, &probe] {
            ++probe.runs;
            probe.frame = frame;
            probe.thread = std::this_thread::get_id();
        };
    }
    /// Ran exactly once, on the main thread, in a frame after `calledInFrame`.
    void expectRanOnceLater(const ActionProbe& probe, long calledInFrame) {
        EXPECT_EQ(probe.runs, 1);
        EXPECT_EQ(probe.thread, mainThread);
        EXPECT_GT(probe.frame, calledInFrame);
    }

    int loadsOf(AdFormat format) const {
        int n = 0;
        for (auto& l : sb->ads().loads())
            if (l.format == format) ++n;
        return n;
    }
    /// Queued advertising answers whose description mentions `what`, in delivery order.
    std::vector<platform::PendingAnswer> pendingAds(const std::string& what) const {
        std::vector<platform::PendingAnswer> out;
        for (auto& p : sb->pending())
            if (p.service == "ads" && p.what.find(what) != std::string::npos) out.push_back(p);
        return out;
    }
    int eventCount(const std::string& name) const {
        int n = 0;
        for (auto& e : sb->analytics().events())
            if (e.name == name) ++n;
        return n;
    }
    /// The hub's log line for `msg`.
    static std::string line(const std::string& msg) { return "CustomUtilitiesSettings: " + msg; }

    /// As runSeconds, but each frame waits until the worker has delivered what fell due (the
    /// same as runSeconds unless answers are delivered in the background).
    void runSettled(double seconds) {
        for (long f = 0; f < static_cast<long>(seconds / driver->step() + 0.5); ++f) {
            runFrames(1);
            sb->scheduler().waitUntilIdle();
        }
    }

    CSUtility* hub = nullptr;
    long frame = 0;
    std::thread::id mainThread = std::this_thread::get_id();
};

} // namespace adstest
