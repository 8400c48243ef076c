// Rewarded interstitials. Outside answers are only queued by the handlers; the frame step
// applies them on the main thread in arrival order and then runs the caller's actions.
#include "services/CSRewardedInterestitial.h"

#include "engine/runtime/MainThread.h"
#include "engine/runtime/Runtime.h"
#include "services/CSFirebase.h"
#include "services/CSUtility.h"
#include "services/ServiceClock.h"
#include "services/Singleton.h"
#include "services/detail/AdHandlers.h"

using services::detail::AdEvent;
using services::detail::AdEventKind;

CSRewardedInterestitial* CSRewardedInterestitial::Instance() {
    return services::findInstance(instance_, false);
}

void CSRewardedInterestitial::awake() {
    if (!instance_.get()) Instance();
}

void CSRewardedInterestitial::onDestroy() {
    if (book_.mayDestroy(rewardedInterstitialAd)) rewardedInterstitialAd->destroy();
}

void CSRewardedInterestitial::log(const std::string& msg) {
    services::detail::hubLog(msg);
}

bool CSRewardedInterestitial::isRewardedIntertitialAvailable() {
    if (!engine::checkMainThread("CSRewardedInterestitial::isRewardedIntertitialAvailable"))
        return false;
    return rewardedInterstitialAd && rewardedInterstitialAd->canShow();
}

void CSRewardedInterestitial::showRewardedIntertitial(
    std::function<void()> rewardedInterestitalCompleted,
    std::function<void()> rewardedInterestitalNotCompleted,
    std::function<void()> rewardedInterFailedCallback) {
    if (!engine::checkMainThread("CSRewardedInterestitial::showRewardedIntertitial")) return;
    CSUtility* hub = CSUtility::Instance();
    if (!hub || !static_cast<bool>(hub->AdsSDKInitialized)) {
        log("SDK is not Initialized. Make sure you have called init funtion.");
        return;
    }
    rewardedInterNotCompletedCallBack = std::move(rewardedInterestitalNotCompleted);
    rewardedInterCompletedCallBack = std::move(rewardedInterestitalCompleted);
    if (!static_cast<bool>(hub->EnableRewardedInterestitial)) {
        log("Rewarded Intertitial is disabled or SDK not Initiailized. Returning.");
        return;
    }
    log("Calling Rewarded Intertitial.");
    if (rewardedInterstitialAd && rewardedInterstitialAd->canShow()) {
        // A reward belongs to this show only.
        rewardedInterAdCompleted = false;
        book_.putOnScreen(rewardedInterstitialAd);
        rewardedInterstitialAd->show(services::detail::inboxReward(inbox_.address(), book_.heldAd));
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
    RewardedInterRequest = platform::AdRequest{};
    CSUtility* hub = CSUtility::Instance();
    platform::AdNetwork* network = services::detail::adNetwork();
    if (!network || !hub) {
        log("Rewarded interstitial not loaded: the advertising client or the hub is absent.");
        return;
    }
    network->loadRewardedInterstitial(
        hub->RewardedInterestitial_Id, RewardedInterRequest,
        services::detail::inboxLoadAnswer<platform::RewardedInterstitialAd>(inbox_.address(),
                                                                            book_.beginLoad()));
}

void CSRewardedInterestitial::onLoadAnswer(AdEvent& e) {
    auto ad = std::static_pointer_cast<platform::RewardedInterstitialAd>(e.ad);
    if (!book_.acceptLoadAnswer(e.serial)) {
        log("Rewarded interstitial load answer ignored: a later load has answered already.");
        if (ad && ad != rewardedInterstitialAd && ad != book_.onScreen) ad->destroy();
        return;
    }
    if (e.error) {
        // The advertisement held before, if any, stays held.
        log("Error in Loading adLoadCallback: " + e.error->message);
        return;
    }
    if (!ad) {
        rewardedInterstitialAd = nullptr;
        book_.release();
        return;
    }
    if (book_.mayDestroy(rewardedInterstitialAd)) rewardedInterstitialAd->destroy();
    rewardedInterstitialAd = ad;
    std::uint64_t serial = book_.hold();
    rewardedInterstitialAd->setEvents(services::detail::inboxEvents(inbox_.address(), serial));
}

void CSRewardedInterestitial::handle(AdEvent& e) {
    if (e.kind == AdEventKind::LoadAnswered) return onLoadAnswer(e);
    bool onScreen = book_.isOnScreen(e.serial);
    if (e.kind == AdEventKind::Reward) {
        bool closing = e.serial == book_.closedAd && rewardedInterAdClosed;
        if (!onScreen && !closing) {
            log("Rewarded interstitial reward ignored: it came after the ad was dismissed.");
            return;
        }
        if (e.reward && !services::detail::isEmptyReward(*e.reward))
            rewardedInterAdCompleted = true;
        return;
    }
    if (!book_.wasShown(e.serial) && !book_.isHeld(e.serial)) {
        log("Rewarded interstitial event ignored: its advertisement is no longer held.");
        return;
    }
    CSUtility* hub = CSUtility::Instance();
    switch (e.kind) {
    case AdEventKind::FailedToShow:
        log("Rewarded interstitial ad has failed to present. " +
            (e.error ? e.error->message : std::string()));
        if (onScreen && !book_.opened) book_.offScreen();
        return;
    case AdEventKind::Opened:
        if (!onScreen || book_.opened) {
            log("Rewarded interstitial presented event ignored: the ad is not being shown.");
            return;
        }
        book_.opened = true;
        log("Rewarded interstitial ad has presented.");
        if (hub) {
            hub->lastAdShownTime = services::utcNow();
            hub->AdShowingAtTheMoment = true;
        }
        CSFirebase::Instance()->logSimpleEvent("RewardedInterShown");
        return;
    case AdEventKind::Closed:
        if (!onScreen) {
            log("Rewarded interstitial dismissed event ignored: the ad is not being shown.");
            return;
        }
        log("Rewarded interstitial ad has dismissed presentation.");
        if (hub) hub->lastAdShownTime = services::utcNow();
        book_.offScreen();
        book_.closedAd = e.serial;
        loadRewardedInterestitial();
        if (hub) hub->AdShowingAtTheMoment = false;
        rewardedInterAdClosed = true;
        return;
    case AdEventKind::Paid:
        if (onScreen && book_.paid) {
            log("Rewarded interstitial paid event ignored: this impression was already paid.");
            return;
        }
        if (onScreen) book_.paid = true;
        log("Rewarded interstitial ad has received a paid event.");
        if (hub && static_cast<bool>(hub->isDay0)) hub->logSimpleEvent("D0_RewardInter_Imp");
        return;
    case AdEventKind::Clicked:
        CSFirebase::Instance()->logSimpleEvent("RewardedInterClicked");
        return;
    default:
        return; // impressions are not followed
    }
}

void CSRewardedInterestitial::update() {
    for (AdEvent& e : inbox_.drain())
        handle(e);
    if (rewardedInterAdClosed) {
        bool completed = rewardedInterAdCompleted;
        rewardedInterAdClosed = false;
        // Each action is taken out before it runs, so one that starts the next rewarded
        // interstitial keeps the actions it passes.
        std::function<void()>& stored =
            completed ? rewardedInterCompletedCallBack : rewardedInterNotCompletedCallBack;
        if (stored) {
            std::function<void()> action = std::move(stored);
            stored = nullptr;
            if (completed) rewardedInterAdCompleted = false;
            action();
        } else {
            log("Rewarded Inter Ad is not completed or callback is Null.");
        }
    }
    if (AdFailedtoShow) {
        AdFailedtoShow = false;
        std::function<void()> action = std::move(mrewardedInterFailedCallback);
        mrewardedInterFailedCallback = nullptr;
        if (action) action();
    }
}

void CSRewardedInterestitial::reflect(engine::ComponentBuilder<CSRewardedInterestitial>& t) {
    CRINDLE_FIELD(t, rewardedInterAdClosed);
    CRINDLE_FIELD(t, rewardedInterAdCompleted);
    CRINDLE_FIELD(t, AdFailedtoShow);
    CRINDLE_METHOD(t, loadRewardedInterestitial);
    CRINDLE_METHOD(t, isRewardedIntertitialAvailable);
}
