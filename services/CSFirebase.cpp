// Remote settings and analytics events. The outside services answer on their own threads; their
// handlers only push the answer into the inbox, and every step after it runs in the frame step,
// so the settings are only ever read and written on the main thread.
#include "services/CSFirebase.h"

#include "engine/log/Log.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/Runtime.h"
#include "platform/Services.h"
#include "services/CSBanners.h"
#include "services/CSGooglePlayReviewManager.h"
#include "services/CSOpenAds.h"
#include "services/CSUtility.h"
#include "services/TextFormat.h"

#include <limits>

namespace {

// 12 * 60 * 60 = 43200 seconds, handed to fetch as the age up to which earlier fetched values may
// be used again.
constexpr double kCacheExpirationSeconds = 12 * 60 * 60;

void fbLog(const std::string& msg) {
    if (auto* hub = CSUtility::Instance()) hub->log(msg);
}

/// The app-open flow's start flag (the flow itself is CSOpenAds').
void startOpenAdFlow() {
    // Raised at two ends of the start-up chain: when the dependency check fails and after
    // FetchComplete has applied the settings. Without the first, a device lacking the services
    // would never get this start signal from here.
    if (auto* openAds = CSOpenAds::Instance())
        openAds->CallFromFirebase_StartOpenAdFuntionality = true;
}

// Current values of the fields that remote keys drive; a manager that is absent answers its
// documented initial value.
bool currentShowMultipleOpenAds() {
    if (auto* openAds = CSOpenAds::Instance())
        return static_cast<bool>(openAds->ShowMultipleOpenAds);
    return true;
}

bool currentIsBannerAdaptive() {
    if (auto* banners = CSBanners::Instance()) return static_cast<bool>(banners->isBannerAdaptive);
    return true;
}

// Note the fallback: without a review manager the answer is false, while the two functions above
// answer true. buildDefaults passes these answers on to the service.
bool currentEnableInAppReview() {
    if (auto* review = CSGooglePlayReviewManager::Instance()) return review->EnableInAppReview;
    return false;
}

/// Reads remote values for FetchComplete. A value the service cannot read in the key's type
/// (a text where a boolean belongs, a fraction where an integer belongs) or an integer that does
/// not fit its field is refused with a warning, and the default handed over is used instead.
class RemoteReader {
public:
    // Keeps a reference and a pointer, not copies, so the reader must not outlive the service or
    // the map. FetchComplete uses it as a local for this reason.
    RemoteReader(const platform::RemoteConfig& remote, const CSFirebase::Defaults* defaults)
        : remote_(remote), defaults_(defaults) {}

    // A Static source means that the service had no usable boolean for the key. The registered
    // default then wins over the current value: with default false and current true the result is
    // false, plus a warning. The current value is used only when no boolean default exists.
    bool readBool(const char* key, bool current) const {
        auto reading = remote_.getBool(key);
        if (reading.source != platform::ValueSource::Static) return reading.value;
        bool fallback = current;
        // The type is checked before std::get, which would throw on a mismatch. A custom defaults
        // hook can replace an entry with a value of another type.
        if (auto* d = defaultOf(key); d && std::holds_alternative<bool>(*d))
            fallback = std::get<bool>(*d);
        refuse(key, "a boolean", services::boolText(fallback));
        return fallback;
    }

    // Picks the fallback first, then judges the remote value. For SDK_adTimerInter with default
    // 30, a remote 3000000000 is above the 32-bit limit of 2147483647, so a warning is logged and
    // 30 is returned.
    std::int64_t readLong(const char* key, std::int64_t current, std::int64_t low,
                          std::int64_t high) const {
        std::int64_t fallback = current;
        if (auto* d = defaultOf(key); d && std::holds_alternative<std::int64_t>(*d))
            fallback = std::get<std::int64_t>(*d);
        // The default itself may be out of range, since a custom hook can write any 64-bit number.
        // In that case the field's current value takes its place.
        if (fallback < low || fallback > high) fallback = current;
        auto reading = remote_.getLong(key);
        if (reading.source == platform::ValueSource::Static) {
            refuse(key, "an integer", services::numberText(fallback));
            return fallback;
        }
        if (reading.value < low || reading.value > high) {
            engine::Log::warning("CSFirebase: remote value \"" + std::string(key) +
                                 "\" = " + services::numberText(reading.value) +
                                 " does not fit a 32-bit integer; keeping " +
                                 services::numberText(fallback));
            return fallback;
        }
        return reading.value;
    }

private:
    // The pointer leads into the map, so it holds only while that entry stays; callers use it at
    // once.
    const platform::ConfigValue* defaultOf(const char* key) const {
        if (!defaults_) return nullptr;
        auto it = defaults_->find(key);
        return it == defaults_->end() ? nullptr : &it->second;
    }
    static void refuse(const char* key, const char* kind, const std::string& fallback) {
        engine::Log::warning("CSFirebase: remote value \"" + std::string(key) +
                             "\" cannot be read as " + kind + "; keeping " + fallback);
    }

    const platform::RemoteConfig& remote_;
    const CSFirebase::Defaults* defaults_;
};

// Limits for the remote integers that are stored in int fields; they make the casts in
// FetchComplete keep the value unchanged.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

} // namespace

CSFirebase* CSFirebase::Instance() {
    // Off the main thread the answer is null, so a caller there cannot create the object or touch
    // its settings.
    if (!engine::checkMainThread("CSFirebase::Instance")) return nullptr;
    auto& slot = instance_.get();
    if (!slot) {
        // Held by a shared pointer so that the frame hook below can watch it through a weak one.
        slot = std::make_shared<CSFirebase>();
        // Before the first update, like the services' own continuations; the sandboxes' pump
        // (installed first) has delivered this frame's answers by then.
        if (auto* rt = engine::Runtime::currentOrNull()) {
            // The weak pointer keeps the hook from prolonging the object's life; once the object
            // is gone, the hook does nothing. Only creation adds the hook, so a runtime must be
            // current at that moment for queued answers to be handled.
            std::weak_ptr<CSFirebase> weak = slot;
            rt->addFrameHook(engine::FramePhase::Begin, [weak] {
                if (auto self = weak.lock()) self->frameStep();
            });
        }
    }
    return slot.get();
}

void CSFirebase::frameStep() {
    for (const Answer& answer : inbox_.drain())
        handle(answer);
}

// Main-thread half of the start-up chain. The order is dependencies, defaults, fetch, activation,
// and each step starts the next. An Answer carries data only for its own kind, so each case reads
// just the fields its sender filled in.
void CSFirebase::handle(const Answer& answer) {
    switch (answer.kind) {
    case Answer::Kind::DependenciesChecked:
        onDependenciesChecked(answer.status);
        return;
    case Answer::Kind::DefaultsSet:
        onDefaultsSet();
        return;
    case Answer::Kind::FetchEnded:
        onFetchEnded(answer.fetched);
        return;
    case Answer::Kind::Activated:
        // A failed activation ends the chain: nothing is applied.
        if (!answer.activated.ok) {
            fbLog("Remote settings were not activated: " + answer.activated.reason);
            return;
        }
        FetchComplete(answer.fetched);
        return;
    }
}

// ---- Start-up chain ------------------------------------------------------------------------

void CSFirebase::InitializeFirebase() {
    // The analytics service is started once per run.
    if (initializeCalled_) return;
    // Set before anything can fail, so a failed start is not tried again by a later call.
    initializeCalled_ = true;
    auto* analytics = platform::services().analytics;
    if (!analytics) {
        // With no service to ask, the failure path runs right away instead of through the inbox.
        onDependenciesChecked(platform::DependencyStatus::UnavailableMissing);
        return;
    }
    // On the service's thread: the answer goes to the frame step, where the settings live.
    analytics->checkAndFixDependencies(
        [inbox = inbox_.address()](platform::DependencyStatus status) {
            // The callback captures only the inbox address and the answer, not this object, so
            // nothing on the service's thread reaches the settings.
            Answer answer;
            answer.kind = Answer::Kind::DependenciesChecked;
            answer.status = status;
            inbox.push(answer);
        });
}

void CSFirebase::onDependenciesChecked(platform::DependencyStatus status) {
    auto* remote = platform::services().remoteConfig;
    // Both parts are needed: a good dependency status and an installed remote-configuration
    // service.
    if (status != platform::DependencyStatus::Available || !remote) {
        // A bad status is named first, even if the remote service is missing as well.
        std::string name = status != platform::DependencyStatus::Available
                               ? platform::toString(status)
                               : "no remote-configuration service is installed";
        engine::Log::error("Could not resolve all Firebase dependencies: " + name);
        // Tells the rest of the program not to count on remote values. On this path the defaults
        // are not built and _FirebaseOkToUse is not set, so the remote getters hand back their
        // caller's DefaultValue.
        if (auto* hub = CSUtility::Instance()) hub->GetValuesFromFirebase = false;
        startOpenAdFlow();
        return;
    }
    // Kept as a member because it is needed again later: by the custom hook, which extends it, and
    // by RemoteReader, which falls back on it.
    defaults = buildDefaults();
    remote->setDefaults(*defaults, [inbox = inbox_.address()] {
        Answer answer;
        answer.kind = Answer::Kind::DefaultsSet;
        inbox.push(answer);
    });
}

CSFirebase::Defaults CSFirebase::buildDefaults() const {
    // A missing hub answers its constructor defaults.
    CSUtility* hub = CSUtility::Instance();
    // The current field values become the defaults, so a key the remote side does not set leaves
    // the behaviour as it was. The type stored here also matters: RemoteReader accepts a default
    // only if it is a bool or an int64_t, matching the read.
    Defaults d;
    d["SDKEnableLogs"] = hub ? static_cast<bool>(hub->EnableLogs) : false;
    d["SDKTestMode"] = hub ? hub->EnableTestMode : false;
    d["SDKDoubleBannerAds"] = hub ? hub->DoubleBannerAds : false;
    d["SDKEnableOpenAds"] = hub ? static_cast<bool>(hub->EnableOpenAds) : true;
    d["SDKMultipleOpenAds"] = currentShowMultipleOpenAds();
    d["SDKEnableQualityControl"] = hub ? hub->EnableQualityControl : false;
    // The cast is needed because the field is an int, while readLong looks for an int64_t default.
    d["SDK_adTimerInter"] = static_cast<std::int64_t>(hub ? hub->adTimerInter : 30);
    d["SDKEnableInAppReview"] = currentEnableInAppReview();
    d["SDKisBannerAdaptive"] = currentIsBannerAdaptive();
    d["SDKEnableFirebaseLogs"] = hub ? static_cast<bool>(hub->enableFirebaseLogs) : true;
    // FetchComplete repeats this 7, and the 5 below, as its last fallback; change them together.
    d["SDKmaxWaitToShowOpenAd"] = std::int64_t{7};
    d["UserReviewLevelNo"] = std::int64_t{5};
    return d;
}

void CSFirebase::onDefaultsSet() {
    // Set before the fetch, so from here on the getters can answer from the defaults while remote
    // values are still on their way.
    _FirebaseOkToUse = true;
    fbLog("Firebase is ready");
    CSUtility* hub = CSUtility::Instance();
    // With remote values switched off the chain stops here: the service is ready for getters, but
    // no fetch or FetchComplete follows.
    if (!hub || !hub->GetValuesFromFirebase) return;
    auto* remote = platform::services().remoteConfig;
    if (!remote) return;
    remote->fetch(kCacheExpirationSeconds,
                  [inbox = inbox_.address()](const platform::FetchResult& result) {
                      Answer answer;
                      answer.kind = Answer::Kind::FetchEnded;
                      answer.fetched = result;
                      inbox.push(answer);
                  });
}

// The result is not checked, so activation also follows a failed fetch and values fetched in an
// earlier run can still take effect. It is captured by copy, because the reference is valid only
// during this call.
void CSFirebase::onFetchEnded(const platform::FetchResult& result) {
    auto* remote = platform::services().remoteConfig;
    if (!remote) return;
    remote->activate([inbox = inbox_.address(), result](const platform::ActivateResult& activated) {
        Answer answer;
        answer.kind = Answer::Kind::Activated;
        answer.fetched = result;
        answer.activated = activated;
        inbox.push(answer);
    });
}

void CSFirebase::FetchComplete(const platform::FetchResult& /*fetchTask: every ending applies*/) {
    auto* remote = platform::services().remoteConfig;
    CSUtility* hub = CSUtility::Instance();
    if (!remote || !hub) return;
    // The reader sees the defaults as they are now, including keys a custom hook has added or
    // changed since they were built.
    RemoteReader read(*remote, defaults ? &*defaults : nullptr);

    hub->EnableLogs = read.readBool("SDKEnableLogs", hub->EnableLogs);
    hub->EnableTestMode = read.readBool("SDKTestMode", hub->EnableTestMode);
    hub->DoubleBannerAds = read.readBool("SDKDoubleBannerAds", hub->DoubleBannerAds);
    hub->EnableOpenAds = read.readBool("SDKEnableOpenAds", hub->EnableOpenAds);
    // Held in a local because the field belongs to another manager, which may be absent. The value
    // is stored further down if that manager exists.
    bool multipleOpenAds = read.readBool("SDKMultipleOpenAds", currentShowMultipleOpenAds());
    hub->EnableQualityControl = read.readBool("SDKEnableQualityControl", hub->EnableQualityControl);
    // Must be set before the end of this method, where lastAdShownTime is moved back by the new
    // timer. With 30, an ad shown 10 seconds ago then counts as 40 seconds old, so the wait is
    // over.
    hub->adTimerInter = static_cast<int>(
        read.readLong("SDK_adTimerInter", hub->adTimerInter, kInt32Min, kInt32Max));
    bool bannerAdaptive = read.readBool("SDKisBannerAdaptive", currentIsBannerAdaptive());
    hub->enableFirebaseLogs = read.readBool("SDKEnableFirebaseLogs", hub->enableFirebaseLogs);
    // The target is a float, so the full 64-bit range is allowed and the range check cannot refuse
    // a value. Whole numbers above 16777216 may be rounded by the cast.
    auto maxWait = static_cast<float>(read.readLong("SDKmaxWaitToShowOpenAd", 7,
                                                    std::numeric_limits<std::int64_t>::min(),
                                                    std::numeric_limits<std::int64_t>::max()));
    hub->UserReviewLevelNo =
        static_cast<int>(read.readLong("UserReviewLevelNo", 5, kInt32Min, kInt32Max));
    bool inAppReview = read.readBool("SDKEnableInAppReview", currentEnableInAppReview());

    // Without this manager the two values are dropped; nothing keeps them for one that appears
    // later.
    if (auto* openAds = CSOpenAds::Instance()) {
        openAds->ShowMultipleOpenAds = multipleOpenAds;
        openAds->maxWaitToShowOpenAd = maxWait;
    }
    if (auto* banners = CSBanners::Instance()) banners->isBannerAdaptive = bannerAdaptive;
    if (auto* review = CSGooglePlayReviewManager::Instance())
        review->EnableInAppReview = inAppReview;

    using services::boolText;
    using services::numberText;
    // Values owned by other managers are printed from the locals, so the line shows what was read
    // even when there was no manager to take it.
    fbLog("FirebaseFetchData:Complete: EnableLogs:" + boolText(hub->EnableLogs) + " TestMode:" +
          boolText(hub->EnableTestMode) + " MoreBanner: " + boolText(hub->DoubleBannerAds) +
          " MultipleOpenAds: " + boolText(multipleOpenAds) +
          " QC: " + boolText(hub->EnableQualityControl) + " OAds:" + boolText(hub->EnableOpenAds) +
          "AdTimer: " + numberText(hub->adTimerInter) + "S isBannerAdaptive" +
          boolText(bannerAdaptive) + " enableFirebaseLogs:" + boolText(hub->enableFirebaseLogs) +
          " maxWaitToShowOpenAd:" + numberText(maxWait) + " EnableReview:" + boolText(inAppReview) +
          "UserReviewLevelNo:" + numberText(hub->UserReviewLevelNo));

    // The interstitial time check passes from now on, until the next full-screen ad.
    hub->lastAdShownTime -= std::chrono::seconds(hub->adTimerInter);
    // Comes last, so the flow starts with the new settings already in place.
    startOpenAdFlow();
}

// ---- Custom defaults ---------------------------------------------------------------------

void CSFirebase::addCustomRemoteValuesToDefaults(CustomRemoteValues customRemoteValuesFuntion) {
    // Too early (or the services failed): the line is how the integrator learns the hook was
    // not applied; it is not kept for later.
    if (!defaults || !_FirebaseOkToUse) {
        fbLog("CustomRemote Funtion is Null, is this intentional?");
        return;
    }
    // An empty function changes nothing, yet the closing log line is still written.
    if (customRemoteValuesFuntion) {
        // The hook gets the live map, so it can overwrite the built-in keys as well as add new
        // ones. The hand-over that follows passes no callback, so no second DefaultsSet answer
        // arrives and the fetch is not started again.
        customRemoteValuesFuntion(*defaults);
        // The service keeps its own copy of the defaults: hand the grown map over again, so the
        // added keys can be read.
        if (auto* remote = platform::services().remoteConfig)
            remote->setDefaults(*defaults, nullptr);
    }
    fbLog("CustomRemoteValuesAdded");
}

// ---- Remote getters ----------------------------------------------------------------------

std::int64_t CSFirebase::getRemoteLong(const std::string& key, std::int64_t DefaultValue) {
    auto* remote = platform::services().remoteConfig;
    // DefaultValue is used only while the service is not ready or is absent, and then nothing is
    // logged. Later the service's value is returned whatever its source, so for a key it does not
    // know the caller gets the service's own static value, not DefaultValue. The other getters
    // follow the same rule.
    if (!_FirebaseOkToUse || !remote) return DefaultValue;
    std::int64_t value = remote->getLong(key).value;
    fbLog("Getting Remote Value for Key: " + key + " Value:" + services::numberText(value));
    return value;
}

bool CSFirebase::getRemoteValuebool(const std::string& key, bool DefaultValue) {
    auto* remote = platform::services().remoteConfig;
    if (!_FirebaseOkToUse || !remote) return DefaultValue;
    bool value = remote->getBool(key).value;
    fbLog("Getting Remote Value for Key: " + key + " Value:" + services::boolText(value));
    return value;
}

double CSFirebase::getValueDouble(const std::string& key, double DefaultValue) {
    auto* remote = platform::services().remoteConfig;
    if (!_FirebaseOkToUse || !remote) return DefaultValue;
    double value = remote->getDouble(key).value;
    fbLog("Getting Remote Value for Key: " + key + " Value:" + services::numberText(DefaultValue));
    return value;
}

std::string CSFirebase::getValueString(const std::string& key, const std::string& DefaultValue) {
    auto* remote = platform::services().remoteConfig;
    if (!_FirebaseOkToUse || !remote) return DefaultValue;
    std::string value = remote->getString(key).value;
    fbLog("Getting Remote Value for Key: " + key + " Value:" + DefaultValue);
    return value;
}

// ---- Events ------------------------------------------------------------------------------

namespace {
/// The two refusals shared by both kinds of event; the service to send to, or null.
platform::Analytics* eventService(const CSFirebase& firebase) {
    CSUtility* hub = CSUtility::Instance();
    // The switch is checked before readiness, so a refused event logs one reason only. A missing
    // hub counts as switched on.
    if (hub && !hub->enableFirebaseLogs) {
        fbLog("Firebase Custom Logs are Disabled. No Custom event will be logged.");
        return nullptr;
    }
    auto* analytics = platform::services().analytics;
    if (!firebase.canUseFirebase() || !analytics) {
        fbLog("Firebase is not Ready to use for Analytics.");
        return nullptr;
    }
    return analytics;
}
} // namespace

// Refused events are not queued: an event logged before the service is ready is lost, and only the
// log line from eventService tells of it.
void CSFirebase::logSimpleEvent(const std::string& eventName) {
    auto* analytics = eventService(*this);
    if (!analytics) return;
    analytics->logEvent(eventName);
    fbLog("FBEvent Loged: " + eventName);
}

void CSFirebase::logParameterizedEvent(const std::string& eventName,
                                       const std::string& parameterName,
                                       const std::string& parameterValue) {
    auto* analytics = eventService(*this);
    if (!analytics) return;
    // A parameter needs both a name and a value. With the name "level" and an empty value, the
    // event goes out without any parameter, and this path writes no log line.
    if (parameterName.empty() || parameterValue.empty()) {
        analytics->logEvent(eventName);
        return;
    }
    analytics->logEvent(eventName, parameterName, parameterValue);
    fbLog("FBEvent Loged Parameterized: " + eventName + " " + parameterName + " " + parameterValue);
}
