// Rewarded videos. Outside answers are only queued by the handlers; the frame step applies them
// on the main thread in arrival order and then runs the caller's completion or failure action.
#include "services/CSRewardedVideo.h"

#include "engine/runtime/MainThread.h"
#include "engine/runtime/Runtime.h"
#include "services/CSFirebase.h"
#include "services/CSUtility.h"
#include "services/ServiceClock.h"
#include "services/Singleton.h"
#include "services/detail/AdHandlers.h"

using services::detail::AdEvent;
using services::detail::AdEventKind;

CSRewardedVideo* CSRewardedVideo::Instance() {
    return services::findInstance(instance_, false);
}

void CSRewardedVideo::awake() {
    if (!instance_.get()) Instance();
}

void CSRewardedVideo::onDestroy() {
    if (book_.mayDestroy(rewardedVideoAd)) rewardedVideoAd->destroy();
}

void CSRewardedVideo::log(const std::string& msg) {
    services::detail::hubLog(msg);
}

bool CSRewardedVideo::isRewardedVideoAdAvailable() {
    if (!engine::checkMainThread("CSRewardedVideo::isRewardedVideoAdAvailable")) return false;
    return rewardedVideoAd && rewardedVideoAd->canShow();
}

void CSRewardedVideo::showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                                           std::function<void()> rewardedFailedCallback) {
    if (!engine::checkMainThread("CSRewardedVideo::showRewardedVideoAds")) return;
    CSUtility* hub = CSUtility::Instance();
    if (!hub || !static_cast<bool>(hub->AdsSDKInitialized)) {
        log("SDK is not Initialized. Make sure you have called init function.");
        return;
    }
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
        book_.putOnScreen(rewardedVideoAd);
        rewardedVideoAd->show(services::detail::inboxReward(inbox_.address(), book_.heldAd));
        rewardedVideoAdCallbackAction = std::move(rewardedAdCompleted);
        return;
    }
    if (rewardedFailedCallback) {
        mrewardedFailedCallback = std::move(rewardedFailedCallback);
        rewardedVideoAdHasFailed = true;
    }
    loadRewardedVideoAds();
}

void CSRewardedVideo::loadRewardedVideoAds() {
    if (!engine::checkMainThread("CSRewardedVideo::loadRewardedVideoAds")) return;
    // The reference stays until the load answers.
    if (book_.mayDestroy(rewardedVideoAd)) rewardedVideoAd->destroy();
    CSUtility* hub = CSUtility::Instance();
    platform::AdNetwork* network = services::detail::adNetwork();
    if (!network || !hub) {
        log("Rewarded video not loaded: the advertising client or the hub is absent.");
        return;
    }
    currentRewardVideoAdID = hub->RewardedVideo_Id;
    RewardedAdRequest = platform::AdRequest{};
    network->loadRewarded(currentRewardVideoAdID, RewardedAdRequest,
                          services::detail::inboxLoadAnswer<platform::RewardedAd>(
                              inbox_.address(), book_.beginLoad()));
}

void CSRewardedVideo::onLoadAnswer(AdEvent& e) {
    auto ad = std::static_pointer_cast<platform::RewardedAd>(e.ad);
    if (!book_.acceptLoadAnswer(e.serial)) {
        log("Rewarded video load answer ignored: a later load has answered already.");
        if (ad && ad != rewardedVideoAd && ad != book_.onScreen) ad->destroy();
        return;
    }
    if (e.error) {
        log("HandleRewardedAdFailedToLoad event received with message: " + e.error->message);
        CSFirebase::Instance()->logSimpleEvent("SDK_RewardedVideoFailedtoLoad");
        rewardedVideoAd = nullptr;
        book_.release();
        return;
    }
    if (!ad) {
        log("HandleRewardedAdFailedToLoad event received");
        CSFirebase::Instance()->logSimpleEvent("SDK_RewardedVideoFailedtoLoad_Reward_Is_Null");
        rewardedVideoAd = nullptr;
        book_.release();
        return;
    }
    if (book_.mayDestroy(rewardedVideoAd)) rewardedVideoAd->destroy();
    rewardedVideoAd = ad;
    std::uint64_t serial = book_.hold();
    log("HandleRewardedVideoAdLoaded event received");
    rewardedVideoAd->setEvents(services::detail::inboxEvents(inbox_.address(), serial));
}

void CSRewardedVideo::handle(AdEvent& e) {
    if (e.kind == AdEventKind::LoadAnswered) return onLoadAnswer(e);
    bool onScreen = book_.isOnScreen(e.serial);
    if (e.kind == AdEventKind::Reward) {
        // Only the reward of the video on screen counts, or of the one whose close the frame
        // step has not judged yet; a later one would pay for a video already judged.
        bool closing = e.serial == book_.closedAd && rewardedVideoAdClosed;
        if (!onScreen && !closing) {
            log("Rewarded video reward ignored: it came after the video was closed.");
            return;
        }
        if (e.reward && !services::detail::isEmptyReward(*e.reward))
            rewardedVideoAdisCompleted = true;
        return;
    }
    if (!book_.wasShown(e.serial) && !book_.isHeld(e.serial)) {
        log("Rewarded video event ignored: its advertisement is no longer held.");
        return;
    }
    CSUtility* hub = CSUtility::Instance();
    switch (e.kind) {
    case AdEventKind::Opened:
        if (!onScreen || book_.opened) {
            log("Rewarded video opened event ignored: the video is not being shown.");
            return;
        }
        book_.opened = true;
        log("HandleRewardedAdOpening event received");
        if (hub) {
            hub->lastAdShownTime = services::utcNow();
            hub->AdShowingAtTheMoment = true;
        }
        CSFirebase::Instance()->logSimpleEvent("RewardedVideoShown");
        return;
    case AdEventKind::Closed:
        if (!onScreen) {
            log("Rewarded video closed event ignored: the video is not being shown.");
            return;
        }
        log("HandleRewardedVideoAdClosed event received");
        if (hub) hub->lastAdShownTime = services::utcNow();
        book_.offScreen();
        book_.closedAd = e.serial;
        loadRewardedVideoAds();
        if (hub) hub->AdShowingAtTheMoment = false;
        rewardedVideoAdClosed = true;
        return;
    case AdEventKind::Impression:
        log("HandleRewardedVideoAdImpressionRecorded event received");
        return;
    case AdEventKind::Clicked:
        log("HandleRewardedVideoAdClicked event received");
        CSFirebase::Instance()->logSimpleEvent("RewardedVideoClicked");
        return;
    case AdEventKind::FailedToShow:
        log("HandleRewardedAdFailedToShow event received with message: " +
            (e.error ? e.error->message : std::string()));
        if (onScreen && !book_.opened) book_.offScreen();
        return;
    case AdEventKind::Paid:
        if (onScreen && book_.paid) {
            log("Rewarded video paid event ignored: this impression was already paid.");
            return;
        }
        if (onScreen) book_.paid = true;
        log(services::detail::paidText("HandleRewardedAdPaid event received", e.value));
        if (hub && static_cast<bool>(hub->isDay0)) hub->logSimpleEvent("D0_Rewarded_Imp");
        return;
    default:
        return;
    }
}

void CSRewardedVideo::update() {
    for (AdEvent& e : inbox_.drain())
        handle(e);
    // Either the close or the failure per frame step, the close first.
    if (rewardedVideoAdClosed) {
        if (rewardedVideoAdCallbackAction && rewardedVideoAdisCompleted) {
            rewardedVideoAdClosed = false;
            rewardedVideoAdisCompleted = false;
            // Taken out before it runs, so an action that starts the next video keeps its own.
            std::function<void()> action = std::move(rewardedVideoAdCallbackAction);
            rewardedVideoAdCallbackAction = nullptr;
            action();
        } else {
            rewardedVideoAdClosed = false;
            log("Rewarded Video Ad is not completed or callback is Null.");
        }
    } else if (rewardedVideoAdHasFailed) {
        rewardedVideoAdHasFailed = false;
        std::function<void()> action = std::move(mrewardedFailedCallback);
        mrewardedFailedCallback = nullptr;
        if (action) action();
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
