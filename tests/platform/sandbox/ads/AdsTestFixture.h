// A sandbox ad network on its own sandboxes, with helpers to load and show any full-screen
// format and a recorder for the events.
#pragma once

#include "platform/sandbox/Sandboxes.h"
#include "tests/platform/TestSupport.h"

#include <gtest/gtest.h>

namespace platform::test {

// Runs a sandbox ad network on simulated time for the ad tests. A test initialises the network,
// starts a load and moves time on with sandboxes.advance until the answer arrives. loadNow does
// the last two together and connects the ad to the recorder, while startLoad leaves time and
// events to the caller.
inline const AdFormat kFullScreenFormats[] = {AdFormat::Interstitial, AdFormat::Rewarded,
                                              AdFormat::RewardedInterstitial, AdFormat::AppOpen};

inline bool isRewarded(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

class AdsTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    // Takes its path from folder, and ads and rec take theirs from here, so the declaration order
    // must stay.
    Sandboxes sandboxes{SandboxOptions{.dataFolder = folder.path()}};
    SandboxAdNetwork& ads = sandboxes.ads();
    Recorder rec{sandboxes.scheduler()};

    struct LoadAnswer {
        bool answered = false;
        std::shared_ptr<FullScreenAd> ad;
        std::optional<AdError> error;
        std::thread::id thread;
    };

    void initialise() {
        ads.initialize({});
        sandboxes.advance(1.0); // the initialisation latency is 0.5 s
        // A failed ASSERT leaves just this helper; the calling test still runs on.
        ASSERT_TRUE(ads.isInitialized());
    }

    /// Starts a load; the answer lands in the returned object.
    std::shared_ptr<LoadAnswer> startLoad(AdFormat format, const std::string& unit = "unit-1") {
        // Shared with the handler, so an answer that comes after the caller let go still has
        // somewhere to land.
        auto answer = std::make_shared<LoadAnswer>();
        // The generic parameter accepts the differing ad pointers of the four loads and converts
        // them to the common base.
        auto handler = [answer](auto ad, std::optional<AdError> error) {
            answer->answered = true;
            answer->ad = ad;
            answer->error = error;
            answer->thread = std::this_thread::get_id();
        };
        switch (format) {
        case AdFormat::Interstitial:
            ads.loadInterstitial(unit, {}, handler);
            break;
        case AdFormat::Rewarded:
            ads.loadRewarded(unit, {}, handler);
            break;
        case AdFormat::RewardedInterstitial:
            ads.loadRewardedInterstitial(unit, {}, handler);
            break;
        case AdFormat::AppOpen:
            ads.loadAppOpen(unit, ScreenOrientation::Portrait, {}, handler);
            break;
        case AdFormat::Banner:
            ADD_FAILURE() << "banners are not loaded this way";
            break;
        }
        return answer;
    }

    /// Loads and waits out the latency; the ad records its events in `rec`.
    std::shared_ptr<FullScreenAd> loadNow(AdFormat format) {
        auto answer = startLoad(format);
        sandboxes.advance(ads.settings(format).loadLatency);
        EXPECT_TRUE(answer->answered);
        // The ad is null after a failed or empty load, and the caller gets that null back.
        if (answer->ad) answer->ad->setEvents(rec.fullScreenEvents());
        return answer->ad;
    }

    void show(FullScreenAd& ad) {
        // The casts find the concrete type, because the two rewarded formats need a reward handler
        // and the others take none.
        if (auto* a = dynamic_cast<InterstitialAd*>(&ad)) a->show();
        if (auto* a = dynamic_cast<AppOpenAd*>(&ad)) a->show();
        if (auto* a = dynamic_cast<RewardedAd*>(&ad)) a->show(rec.rewardHandler());
        if (auto* a = dynamic_cast<RewardedInterstitialAd*>(&ad)) a->show(rec.rewardHandler());
    }
};

} // namespace platform::test
