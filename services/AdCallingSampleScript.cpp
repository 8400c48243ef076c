// The ad test scene's buttons.
#include "services/AdCallingSampleScript.h"

#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "services/CSUtility.h"

namespace {
// Messages go out through the hub, so while no hub exists they are dropped and the button leaves
// no trace in the log.
void sampleLog(const std::string& msg) {
    if (auto* hub = CSUtility::Instance()) hub->log(msg);
}
} // namespace

// Binds one of the member functions below into a callable the hub can keep as an ad callback. When
// the handle no longer finds the component, the call does nothing, so an answer that arrives after
// a scene change is dropped.
std::function<void()> AdCallingSampleScript::action(void (AdCallingSampleScript::*method)()) {
    // Actions may run frames later, after this scene is gone: they hold a weak handle.
    engine::Ref<AdCallingSampleScript> self(this);
    return [self, method] {
        if (auto* script = self.get()) (script->*method)();
    };
}

// The wait runs as a routine spread over frames, so start itself returns without blocking the
// scene.
void AdCallingSampleScript::start() {
    startRoutine(addCustomRemoteWhenUsable());
}

engine::Routine AdCallingSampleScript::addCustomRemoteWhenUsable() {
    // The defaults exist once the analytics service is ready; asked earlier, the service layer
    // refuses the hook. This scene may also open long after that moment: then it adds at once.
    while (!CSFirebase::Instance()->canUseFirebase())
        co_await engine::NextFrame{};
    // CSFirebase runs the hook inside this call or refuses it; it does not keep it for later. That
    // is why the loop above has to finish first.
    engine::Ref<AdCallingSampleScript> self(this);
    CSFirebase::Instance()->addCustomRemoteValuesToDefaults([self](CSFirebase::Defaults& defaults) {
        if (auto* script = self.get()) script->customRemote(defaults);
    });
}

void AdCallingSampleScript::initAds() {
    if (auto* hub = CSUtility::Instance())
        hub->initCSUtility(platform::AdSize::standard(), platform::AdPosition::TopLeft, false);
}

void AdCallingSampleScript::showBanner() {
    if (auto* hub = CSUtility::Instance())
        hub->ShowBanner(platform::AdSize::standard(), platform::AdPosition::Top, false);
}

void AdCallingSampleScript::hideBanner() {
    if (auto* hub = CSUtility::Instance()) hub->hideBanner();
}

// With DoubleBannerAds off, a press does nothing and logs nothing. hideBigBanner leaves the flag
// out, so a big banner shown before remote settings turned the flag off can still be taken down.
void AdCallingSampleScript::showBigBanner() {
    auto* hub = CSUtility::Instance();
    if (hub && hub->DoubleBannerAds) hub->showBigBanner(platform::AdPosition::BottomRight);
}

void AdCallingSampleScript::hideBigBanner() {
    if (auto* hub = CSUtility::Instance()) hub->hideBigBanner();
}

void AdCallingSampleScript::showAdaptive() {}

void AdCallingSampleScript::showInter() {
    if (auto* hub = CSUtility::Instance())
        hub->ShowInterestitial(action(&AdCallingSampleScript::interAdClosed));
}

// Exactly which message appears is decided by the hub: the first callback reports a finished
// video, the second one that could not be shown. Both have the same type, so swapping them would
// still compile.
void AdCallingSampleScript::showRewardedAd() {
    if (auto* hub = CSUtility::Instance())
        hub->showRewardedVideoAds(action(&AdCallingSampleScript::RewardedVideoSuccessCallback),
                                  action(&AdCallingSampleScript::RewardedVideoFailedCallback));
}

// Three endings are told apart, in this order: watched to the end, closed early, failed to show.
// Keep the order, since the compiler cannot notice a mix-up.
void AdCallingSampleScript::showRewardedInterestitial() {
    if (auto* hub = CSUtility::Instance())
        hub->showRewardedIntertitial(action(&AdCallingSampleScript::rewardedInterCompleted),
                                     action(&AdCallingSampleScript::rewardedInterNotCompleted),
                                     action(&AdCallingSampleScript::rewardedInterFailed));
}

void AdCallingSampleScript::showRateUS() {
    if (auto* hub = CSUtility::Instance()) hub->ShowRateUsDialog(10);
}

// The message is logged after the load request. sampleLog uses no member of this component, so it
// does not depend on the component outliving that request.
void AdCallingSampleScript::changeScene() {
    gameObject().runtime().scenes().loadScene("SampleSceneForAds");
    sampleLog("Changing Scene....");
}

// Goes to the same scene as changeScene, but through the asynchronous load and without a log line.
void AdCallingSampleScript::backtoMainScene() {
    gameObject().runtime().scenes().loadSceneAsync("SampleSceneForAds");
}

void AdCallingSampleScript::showIconAdScene() {
    gameObject().runtime().scenes().loadScene("IconAdsSampleScene");
}

void AdCallingSampleScript::interAdClosed() {
    sampleLog("InterAd has been closed.....");
}

void AdCallingSampleScript::RewardedVideoSuccessCallback() {
    sampleLog("Rewarded Video Complete..User Shal be rewarded.");
}

void AdCallingSampleScript::RewardedVideoFailedCallback() {
    sampleLog("Rewarded Video Failed to Show..User Shal not be rewarded.");
}

void AdCallingSampleScript::rewardedInterCompleted() {
    sampleLog("Rewarded Inter Complete..User Shal be rewarded.");
}

void AdCallingSampleScript::rewardedInterNotCompleted() {
    sampleLog("Rewarded Inter NOT Complete..User closed rewarded Ad before complete.");
}

void AdCallingSampleScript::rewardedInterFailed() {
    sampleLog("Rewarded Inter Failed to Show.");
}

// Writes straight into the live defaults map of CSFirebase. Assigning by key replaces an existing
// entry, so opening this scene twice still leaves four keys with the same values.
void AdCallingSampleScript::customRemote(CSFirebase::Defaults& obj) {
    sampleLog("customRemote Start");
    // The explicit int64_t fixes which alternative the config value holds; CSFirebase accepts an
    // integer default only in that type.
    obj["Pelmo"] = std::int64_t{1};
    obj["Pelmo2"] = std::int64_t{2};
    obj["Pelmo3"] = std::int64_t{3};
    obj["Pelmo4"] = std::int64_t{4};
    sampleLog("customRemote End");
}

// customRemote is not registered here, because the start routine calls it directly.
void AdCallingSampleScript::reflect(engine::ComponentBuilder<AdCallingSampleScript>& t) {
    CRINDLE_FIELD(t, logText);
    CRINDLE_METHOD(t, initAds);
    CRINDLE_METHOD(t, showBanner);
    CRINDLE_METHOD(t, hideBanner);
    CRINDLE_METHOD(t, showBigBanner);
    CRINDLE_METHOD(t, hideBigBanner);
    CRINDLE_METHOD(t, showAdaptive);
    CRINDLE_METHOD(t, showInter);
    CRINDLE_METHOD(t, showRewardedAd);
    CRINDLE_METHOD(t, showRewardedInterestitial);
    CRINDLE_METHOD(t, showRateUS);
    CRINDLE_METHOD(t, changeScene);
    CRINDLE_METHOD(t, backtoMainScene);
    CRINDLE_METHOD(t, showIconAdScene);
    CRINDLE_METHOD(t, interAdClosed);
    CRINDLE_METHOD(t, RewardedVideoSuccessCallback);
    CRINDLE_METHOD(t, RewardedVideoFailedCallback);
    CRINDLE_METHOD(t, rewardedInterCompleted);
    CRINDLE_METHOD(t, rewardedInterNotCompleted);
    CRINDLE_METHOD(t, rewardedInterFailed);
}
