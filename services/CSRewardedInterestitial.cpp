// Rewarded interstitials. The shared life of a full-screen ad is FullScreenAdManager's; this
// file holds the format's texts and rules, the show checks and the caller's three actions.
#include "services/CSRewardedInterestitial.h"

#include "engine/registry/Registry.h"

namespace {

std::string rewardedInterPaid(const platform::AdValue&) {
    return "Rewarded interstitial ad has received a paid event.";
}

const services::detail::FullScreenAdFormat kRewardedInterstitial = [] {
    services::detail::FullScreenAdFormat f;
    f.name = "Rewarded interstitial";
    f.noun = "ad";
    f.openedWord = "presented";
    f.closedWord = "dismissed";
    f.loadFailed = "Error in Loading adLoadCallback: ";
    f.opened = "Rewarded interstitial ad has presented.";
    f.openedEvent = "RewardedInterShown";
    f.closed = "Rewarded interstitial ad has dismissed presentation.";
    f.clickedEvent = "RewardedInterClicked";
    f.failedToShow = "Rewarded interstitial ad has failed to present. ";
    f.paidLine = &rewardedInterPaid;
    f.day0Event = "D0_RewardInter_Imp";
    // A load does not destroy the held one first, and a failed load leaves it held.
    f.destroyHeldBeforeLoad = false;
    f.keepHeldOnLoadError = true;
    return f;
}();

} // namespace

CSRewardedInterestitial::CSRewardedInterestitial() : FullScreenAdManager(kRewardedInterstitial) {}

bool CSRewardedInterestitial::isRewardedIntertitialAvailable() {
    if (!engine::checkMainThread("CSRewardedInterestitial::isRewardedIntertitialAvailable"))
        return false;
    return heldAdCanShow();
}

void CSRewardedInterestitial::showRewardedIntertitial(
    std::function<void()> rewardedInterestitalCompleted,
    std::function<void()> rewardedInterestitalNotCompleted,
    std::function<void()> rewardedInterFailedCallback) {
    if (!engine::checkMainThread("CSRewardedInterestitial::showRewardedIntertitial")) return;
    CSUtility* hub = CSUtility::Instance();
    if (!hub || !hub->AdsSDKInitialized) {
        log("SDK is not Initialized. Make sure you have called init funtion.");
        return;
    }
    rewardedInterNotCompletedCallBack = std::move(rewardedInterestitalNotCompleted);
    rewardedInterCompletedCallBack = std::move(rewardedInterestitalCompleted);
    if (!hub->EnableRewardedInterestitial) {
        log("Rewarded Intertitial is disabled or SDK not Initiailized. Returning.");
        return;
    }
    log("Calling Rewarded Intertitial.");
    if (heldAdCanShow()) {
        // A reward belongs to this show only.
        rewardedInterAdCompleted = false;
        showHeldAd();
        return;
    }
    // Nothing held, or one the client will not show (already shown, destroyed): showing that
    // one would fail with no action and no new load, so it counts as nothing held.
    mrewardedInterFailedCallback = std::move(rewardedInterFailedCallback);
    AdFailedtoShow = true;
    log("rewardedInterstitialAd is Null");
    loadRewardedInterestitial();
}

void CSRewardedInterestitial::loadRewardedInterestitial() {
    if (!engine::checkMainThread("CSRewardedInterestitial::loadRewardedInterestitial")) return;
    beginLoad([this](platform::AdNetwork& network, CSUtility& hub, auto onLoaded) {
        RewardedInterRequest = platform::AdRequest{};
        network.loadRewardedInterstitial(hub.RewardedInterestitial_Id, RewardedInterRequest,
                                         std::move(onLoaded));
    });
}

void CSRewardedInterestitial::update() {
    takeAnswers();
    if (rewardedInterAdClosed) {
        bool completed = rewardedInterAdCompleted;
        rewardedInterAdClosed = false;
        std::function<void()>& stored =
            completed ? rewardedInterCompletedCallBack : rewardedInterNotCompletedCallBack;
        if (stored) {
            if (completed) rewardedInterAdCompleted = false;
            services::detail::runStoredAction(stored);
        } else {
            log("Rewarded Inter Ad is not completed or callback is Null.");
        }
    }
    if (AdFailedtoShow) {
        AdFailedtoShow = false;
        services::detail::runStoredAction(mrewardedInterFailedCallback);
    }
}

void CSRewardedInterestitial::reflect(engine::ComponentBuilder<CSRewardedInterestitial>& t) {
    CRINDLE_FIELD(t, rewardedInterAdClosed);
    CRINDLE_FIELD(t, rewardedInterAdCompleted);
    CRINDLE_FIELD(t, AdFailedtoShow);
    CRINDLE_METHOD(t, loadRewardedInterestitial);
    CRINDLE_METHOD(t, isRewardedIntertitialAvailable);
}
