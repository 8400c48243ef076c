// The local advertising network: initialisation, loads and the records tests read.
#include "platform/sandbox/ads/SandboxAdNetwork.h"

#include "engine/log/Log.h"
#include "platform/sandbox/ads/detail/AdNetworkCore.h"
#include "platform/sandbox/ads/detail/SandboxBannerView.h"
#include "platform/sandbox/ads/detail/SandboxFullScreenAd.h"

#include <algorithm>

namespace platform {

// Plays an ad network locally: a full-screen load is recorded, its outcome is fixed at once from
// the format's settings, and the answer is queued on the AnswerScheduler. Settings, records and
// weak lists of banners and shown ads live in one shared AdNetworkCore behind its mutex. That
// mutex is not recursive, and core helpers such as settingsFor and record lock it themselves, so
// methods here release it before calling them, a view, an ad or a caller's handler. Calls for a
// person at the screen find an ad or banner by its screen id and pass the action on to it.
const char* toString(Viewer viewer) {
    return viewer == Viewer::WatchesToEnd ? "WatchesToEnd" : "Skips";
}

// The core keeps only a reference to the scheduler, so the scheduler must outlive the network.
SandboxAdNetwork::SandboxAdNetwork(AnswerScheduler& scheduler)
    : core_(std::make_shared<detail::AdNetworkCore>(scheduler)) {}

// Ads still held elsewhere see the core expire and refuse to act from then on.
SandboxAdNetwork::~SandboxAdNetwork() = default;

// Counts the call at once, but initialized turns true only when the queued answer runs, so loads
// made in between still count as made before initialisation.
void SandboxAdNetwork::initialize(InitializationHandler onComplete) {
    double latency;
    {
        std::lock_guard lock(core_->mutex);
        ++core_->initializeCalls;
        latency = core_->initLatency;
    }
    // Held weakly so that a queued answer does not keep the core alive; once the network is gone,
    // the answer returns without calling the handler.
    std::weak_ptr<detail::AdNetworkCore> weak = core_;
    core_->scheduler.schedule(
        latency, "ads", "initialised", [weak, onComplete = std::move(onComplete)] {
            auto core = weak.lock();
            if (!core) return;
            {
                // The flag is set before the handler runs, so a load started inside onComplete is
                // no longer refused. The lock is released first because such a load takes it
                // again.
                std::lock_guard lock(core->mutex);
                core->initialized = true;
            }
            if (onComplete) onComplete({InitializationState::Ready, "sandbox ad network ready"});
        });
}

// Kept only to be handed back by requestConfiguration(); neither loadFullScreen nor a banner's
// load() consults it.
void SandboxAdNetwork::setRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(core_->mutex);
    core_->configuration = configuration;
}

RequestConfiguration SandboxAdNetwork::requestConfiguration() const {
    std::lock_guard lock(core_->mutex);
    return core_->configuration;
}

std::shared_ptr<BannerView> SandboxAdNetwork::createBanner(const std::string& unitId, AdSize size,
                                                           AdPosition position) {
    // Built before the lock is taken: the view's constructor asks the core for a screen id, which
    // locks the same mutex and would deadlock.
    auto view = std::make_shared<detail::SandboxBannerView>(core_, unitId, size, position);
    std::lock_guard lock(core_->mutex);
    // Expired entries are swept out here, on each new banner, so the list does not grow with views
    // released long ago. The entries are weak: the caller's pointer is what keeps the view alive.
    auto& list = core_->banners;
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& w) { return w.expired(); }),
               list.end());
    list.push_back(view);
    return view;
}

// Shared path of the four full-screen loads. Ad and format must be passed as a matching pair,
// since Ad picks the class built and format picks the settings and the record.
template <typename Ad>
void SandboxAdNetwork::loadFullScreen(AdFormat format, const std::string& unitId,
                                      std::optional<ScreenOrientation> orientation,
                                      LoadHandler<Ad> onLoaded) {
    AdFormatSettings s = core_->settingsFor(format);
    bool beforeInit;
    {
        std::lock_guard lock(core_->mutex);
        beforeInit = core_->failLoadsBeforeInit && !core_->initialized;
    }
    auto& scheduler = core_->scheduler;
    // Recorded before the outcome is known, so refused and failed loads appear in loads() too. The
    // two empty fields are size and position, which only banners fill.
    core_->record(
        AdLoadRecord{format, unitId, scheduler.now(), std::nullopt, std::nullopt, orientation});

    // The answer is decided now, from the settings at the time of the request.
    std::shared_ptr<Ad> ad;
    // The first matching case wins, so an empty unit id answers InvalidRequest even with a
    // loadError set, and a loadError hides a missing fill. With emptyLoadAnswer on a load that
    // would have filled, both ad and error stay empty.
    std::optional<AdError> error;
    if (unitId.empty())
        error = AdError{AdErrorCode::InvalidRequest, "The ad unit identifier is empty."};
    else if (beforeInit)
        error = AdError{AdErrorCode::NotInitialized, "The ad network is not initialised yet."};
    else if (s.loadError)
        error = s.loadError;
    else if (!s.fill)
        error = AdError{AdErrorCode::NoFill, "No fill."};
    else if (!s.faults.emptyLoadAnswer) {
        // Chosen at compile time from Ad. The last branch takes whatever is left, so a further ad
        // type needs its own branch before it or it would be built as an app-open ad.
        if constexpr (std::is_same_v<Ad, InterstitialAd>)
            ad = detail::makeFullScreenAd<detail::SandboxInterstitialAd>(core_, format, unitId,
                                                                         s.reward);
        else if constexpr (std::is_same_v<Ad, RewardedAd>)
            ad = detail::makeFullScreenAd<detail::SandboxRewardedAd>(core_, format, unitId,
                                                                     s.reward);
        else if constexpr (std::is_same_v<Ad, RewardedInterstitialAd>)
            ad = detail::makeFullScreenAd<detail::SandboxRewardedInterstitialAd>(core_, format,
                                                                                 unitId, s.reward);
        else
            ad =
                detail::makeFullScreenAd<detail::SandboxAppOpenAd>(core_, format, unitId, s.reward);
    }

    // Label for the scheduled answer, for example "interstitial 'unit-1' loaded".
    std::string what = detail::describeAd(format, unitId) +
                       (error ? " failed to load: " + std::string(toString(error->code))
                              : std::string(ad ? " loaded" : " load answered empty"));
    // With loadAnsweredTwice the same answer is scheduled twice with equal latency, and both
    // copies hand over the same ad object, not two ads.
    int answers = s.faults.loadAnsweredTwice ? 2 : 1;
    double latency = std::max(0.0, s.loadLatency);
    // The answer holds the new ad until it is handed over; if the sandboxes shut down first,
    // dropping the answer frees it.
    auto answer = [ad, error, onLoaded] {
        if (onLoaded) onLoaded(ad, error);
    };
    for (int i = 0; i < answers; ++i)
        scheduler.schedule(latency, "ads", i == 0 ? what : what + " (again)", answer);
}

// The request is ignored: the answer depends on the unit id, the settings and the initialisation
// state.
void SandboxAdNetwork::loadInterstitial(const std::string& unitId, const AdRequest&,
                                        LoadHandler<InterstitialAd> onLoaded) {
    loadFullScreen<InterstitialAd>(AdFormat::Interstitial, unitId, std::nullopt,
                                   std::move(onLoaded));
}

void SandboxAdNetwork::loadRewarded(const std::string& unitId, const AdRequest&,
                                    LoadHandler<RewardedAd> onLoaded) {
    loadFullScreen<RewardedAd>(AdFormat::Rewarded, unitId, std::nullopt, std::move(onLoaded));
}

void SandboxAdNetwork::loadRewardedInterstitial(const std::string& unitId, const AdRequest&,
                                                LoadHandler<RewardedInterstitialAd> onLoaded) {
    loadFullScreen<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, unitId, std::nullopt,
                                           std::move(onLoaded));
}

// The orientation goes into the load record and has no part in the answer.
void SandboxAdNetwork::loadAppOpen(const std::string& unitId, ScreenOrientation orientation,
                                   const AdRequest&, LoadHandler<AppOpenAd> onLoaded) {
    loadFullScreen<AppOpenAd>(AdFormat::AppOpen, unitId, orientation, std::move(onLoaded));
}

// Returns a copy; a format that was never set gives the default AdFormatSettings.
AdFormatSettings SandboxAdNetwork::settings(AdFormat format) const {
    return core_->settingsFor(format);
}

// Replaces the format's whole entry. To alter one field and keep the others, use updateSettings.
void SandboxAdNetwork::setSettings(AdFormat format, const AdFormatSettings& settings) {
    std::lock_guard lock(core_->mutex);
    core_->settings[format] = settings;
}

void SandboxAdNetwork::updateSettings(AdFormat format,
                                      const std::function<void(AdFormatSettings&)>& change) {
    // Edited on a copy, outside the lock, so `change` may read the sandbox.
    AdFormatSettings copy = settings(format);
    change(copy);
    setSettings(format, copy);
}

// Runs change five times, once per format, each time on that format's own copy.
void SandboxAdNetwork::updateAllSettings(const std::function<void(AdFormatSettings&)>& change) {
    for (auto format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                        AdFormat::RewardedInterstitial, AdFormat::AppOpen})
        updateSettings(format, change);
}

// Negative values become 0. The latency is read when initialize() is called, so an answer already
// queued keeps its time.
void SandboxAdNetwork::setInitLatency(double seconds) {
    std::lock_guard lock(core_->mutex);
    core_->initLatency = std::max(0.0, seconds);
}

void SandboxAdNetwork::setFailLoadsBeforeInit(bool fail) {
    std::lock_guard lock(core_->mutex);
    core_->failLoadsBeforeInit = fail;
}

bool SandboxAdNetwork::isInitialized() const {
    std::lock_guard lock(core_->mutex);
    return core_->initialized;
}

int SandboxAdNetwork::initializeCalls() const {
    std::lock_guard lock(core_->mutex);
    return core_->initializeCalls;
}

std::vector<AdLoadRecord> SandboxAdNetwork::loads() const {
    std::lock_guard lock(core_->mutex);
    return core_->loads;
}

std::vector<AdShowRecord> SandboxAdNetwork::shows() const {
    std::lock_guard lock(core_->mutex);
    return core_->shows;
}

// Live here means still referenced by someone: a destroyed view that its owner still holds is
// included, so callers check isDestroyed() themselves. The strong pointers keep the views alive
// while the caller works on them without the lock.
std::vector<std::shared_ptr<detail::SandboxBannerView>> SandboxAdNetwork::liveBanners() const {
    std::vector<std::shared_ptr<detail::SandboxBannerView>> live;
    std::lock_guard lock(core_->mutex);
    for (auto& weak : core_->banners)
        if (auto view = weak.lock()) live.push_back(std::move(view));
    return live;
}

std::vector<BannerSnapshot> SandboxAdNetwork::banners() const {
    // The views are read outside the core's lock: each takes its own.
    std::vector<BannerSnapshot> out;
    for (auto& view : liveBanners())
        if (!view->isDestroyed())
            out.push_back({view->unitId(), view->size(), view->position(), view->isVisible(),
                           view->isLoaded()});
    return out;
}

int SandboxAdNetwork::adsOnScreen() const {
    std::lock_guard lock(core_->mutex);
    return core_->adsOnScreen;
}

void SandboxAdNetwork::setPersonAtScreen(bool person) {
    {
        std::lock_guard lock(core_->mutex);
        // Setting the same value again does nothing, so personLeft() is sent only on a real change
        // from on to off.
        if (core_->personAtScreen == person) return;
        core_->personAtScreen = person;
    }
    engine::Log::trace(person ? "ad network: a player at the screen decides the ads shown"
                              : "ad network: no player at the screen; the viewer settings decide");
    // Runs after the flag is cleared and the lock released; shownAds() takes that lock itself.
    if (!person)
        for (auto& ad : shownAds())
            ad->personLeft();
}

bool SandboxAdNetwork::personAtScreen() const {
    return core_->personDecides();
}

// Returns strong pointers in the order shown. An ad that has closed but is still held elsewhere
// remains in the list, which is why screenAds() and closeAd() also ask onScreen().
std::vector<std::shared_ptr<detail::FullScreenLogic>> SandboxAdNetwork::shownAds() const {
    std::vector<std::shared_ptr<detail::FullScreenLogic>> out;
    std::lock_guard lock(core_->mutex);
    for (auto& weak : core_->shown)
        if (auto ad = weak.lock()) out.push_back(std::move(ad));
    return out;
}

std::vector<ScreenAd> SandboxAdNetwork::screenAds() const {
    // The ads are read outside the core's lock: each takes its own.
    std::vector<ScreenAd> out;
    for (auto& ad : shownAds())
        if (auto seen = ad->onScreen()) out.push_back(std::move(*seen));
    return out;
}

// Stricter than banners(): hidden banners and those whose load has not succeeded are left out.
std::vector<ScreenBanner> SandboxAdNetwork::screenBanners() const {
    std::vector<ScreenBanner> out;
    for (auto& view : liveBanners())
        if (!view->isDestroyed() && view->isVisible() && view->isLoaded())
            out.push_back({view->screenId(), view->unitId(), view->size(), view->position()});
    return out;
}

// The first ad with this id settles the answer. If it is no longer on screen, personCloses() is
// not called and the result is false.
bool SandboxAdNetwork::closeAd(ScreenId id) {
    for (auto& ad : shownAds())
        if (ad->screenId() == id) return ad->onScreen() && ad->personCloses(core_->scheduler.now());
    return false;
}

// Finds the ad only; whether the click counts is left to personClicks().
bool SandboxAdNetwork::clickAd(ScreenId id) {
    for (auto& ad : shownAds())
        if (ad->screenId() == id) return ad->personClicks();
    return false;
}

// Refused without a person at the screen, because the configured clicks apply then.
bool SandboxAdNetwork::clickBanner(ScreenId id) {
    if (!personAtScreen()) return false;
    for (auto& view : liveBanners())
        if (view->screenId() == id) return view->personClicks();
    return false;
}

} // namespace platform
