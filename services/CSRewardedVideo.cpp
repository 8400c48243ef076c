// Rewarded videos. The shared life of a full-screen ad is FullScreenAdManager's; this file holds
// the format's texts, the show checks and the caller's completion and failure actions.
#include "services/CSRewardedVideo.h"

#include "engine/registry/Registry.h"

namespace {

// Shows a rewarded video on request and turns its outcome into at most one caller action per frame
// step. A show request checks the hub and the held video, then starts the show, asks for a new
// load or flags a failure. The hooks for the closed and reward events only set flags; update()
// reads them later and runs the stored action. The hub must exist and report its advertising
// client ready before a show request gets past its first checks.
std::string rewardedPaid(const platform::AdValue& value) {
    return services::detail::paidText("HandleRewardedAdPaid event received", value);
}

// Built by a lambda called on the spot, so the object can be const although its fields are set one
// by one. Fields left out, such as destroyHeldBeforeLoad, keep the struct's own defaults.
const services::detail::FullScreenAdFormat kRewardedVideo = [] {
    services::detail::FullScreenAdFormat f;
    f.name = "Rewarded video";
    f.noun = "video";
    f.loadFailed = "HandleRewardedAdFailedToLoad event received with message: ";
    f.loadFailedEvent = "SDK_RewardedVideoFailedtoLoad";
    f.loadEmpty[0] = "HandleRewardedAdFailedToLoad event received";
    f.loadEmptyEvent = "SDK_RewardedVideoFailedtoLoad_Reward_Is_Null";
    f.loaded = "HandleRewardedVideoAdLoaded event received";
    f.opened = "HandleRewardedAdOpening event received";
    f.openedEvent = "RewardedVideoShown";
    f.closed = "HandleRewardedVideoAdClosed event received";
    f.impression = "HandleRewardedVideoAdImpressionRecorded event received";
    f.clicked = "HandleRewardedVideoAdClicked event received";
    f.clickedEvent = "RewardedVideoClicked";
    f.failedToShow = "HandleRewardedAdFailedToShow event received with message: ";
    f.paidLine = &rewardedPaid;
    f.day0Event = "D0_Rewarded_Imp";
    return f;
}();

} // namespace

CSRewardedVideo::CSRewardedVideo() : FullScreenAdManager(kRewardedVideo) {}

// Off the main thread the answer is false, which a caller cannot tell from having no video ready.
bool CSRewardedVideo::isRewardedVideoAdAvailable() {
    if (!engine::checkMainThread("CSRewardedVideo::isRewardedVideoAdAvailable")) return false;
    return heldAdCanShow();
}

void CSRewardedVideo::showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                                           std::function<void()> rewardedFailedCallback) {
    if (!engine::checkMainThread("CSRewardedVideo::showRewardedVideoAds")) return;
    CSUtility* hub = CSUtility::Instance();
    if (!hub || !hub->AdsSDKInitialized) {
        log("SDK is not Initialized. Make sure you have called init function.");
        return;
    }
    // With nothing held, neither action is stored, so neither will run for this request.
    if (!rewardedVideoAd) {
        log("Rewarded Ad is Null or SDK Not Initialized, Returning.");
        // Without this nothing would ever be loaded again after one failed load.
        if (!book_.loadOutstanding()) loadRewardedVideoAds();
        return;
    }
    if (rewardedVideoAd->canShow()) {
        // A reward belongs to this show: one left from an earlier video must not pay out a
        // video that is skipped.
        rewardedVideoAdisCompleted = false;
        showHeldAd();
        rewardedVideoAdCallbackAction = std::move(rewardedAdCompleted);
        return;
    }
    // A video is held but the client refuses it. The failure action runs from update(), not inside
    // this call, and a replacement is requested at once.
    if (rewardedFailedCallback) {
        mrewardedFailedCallback = std::move(rewardedFailedCallback);
        rewardedVideoAdHasFailed = true;
    }
    loadRewardedVideoAds();
}

void CSRewardedVideo::loadRewardedVideoAds() {
    if (!engine::checkMainThread("CSRewardedVideo::loadRewardedVideoAds")) return;
    // The identifier is read from the hub at each load, so a changed one takes effect with the
    // next load.
    beginLoad([this](platform::AdNetwork& network, CSUtility& hub, auto onLoaded) {
        currentRewardVideoAdID = hub.RewardedVideo_Id;
        RewardedAdRequest = platform::AdRequest{};
        network.loadRewarded(currentRewardVideoAdID, RewardedAdRequest, std::move(onLoaded));
    });
}

void CSRewardedVideo::update() {
    takeAnswers();
    // Either the close or the failure per frame step, the close first.
    if (rewardedVideoAdClosed) {
        // Both the reward and an action are needed: closed with no reward only logs. The flags are
        // cleared before the action runs, so an action that starts another show does not have its
        // new state wiped afterwards.
        if (rewardedVideoAdCallbackAction && rewardedVideoAdisCompleted) {
            rewardedVideoAdClosed = false;
            rewardedVideoAdisCompleted = false;
            services::detail::runStoredAction(rewardedVideoAdCallbackAction);
        } else {
            rewardedVideoAdClosed = false;
            log("Rewarded Video Ad is not completed or callback is Null.");
        }
    } else if (rewardedVideoAdHasFailed) {
        // Cleared first, so an action that asks for a show again can raise the flag for the next
        // frame step.
        rewardedVideoAdHasFailed = false;
        services::detail::runStoredAction(mrewardedFailedCallback);
    }
}

void CSRewardedVideo::reflect(engine::ComponentBuilder<CSRewardedVideo>& t) {
    CRINDLE_FIELD(t, currentRewardVideoAdID);
    CRINDLE_FIELD(t, rewardedVideoAdisCompleted);
    CRINDLE_FIELD(t, rewardedVideoAdClosed);
    CRINDLE_FIELD(t, rewardedVideoAdHasFailed);
    CRINDLE_METHOD(t, loadRewardedVideoAds);
    CRINDLE_METHOD(t, isRewardedVideoAdAvailable);
}
