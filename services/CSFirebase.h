// Remote settings and analytics events: a plain object made on first use. It starts the
// analytics service, hands the remote-configuration service its defaults, fetches and applies
// the remote settings, and sends the game's analytics events.
#pragma once

#include "engine/runtime/RunStatic.h"
#include "platform/analytics/Analytics.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "services/detail/Inbox.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CSFirebase {
public:
    /// Map from remote key to boxed value (boolean or integer).
    using Defaults = platform::ConfigDefaults;
    using CustomRemoteValues = std::function<void(Defaults&)>;

    /// Made on first access; lives for the run.
    static CSFirebase* Instance();

    /// The defaults handed to the remote-configuration service; empty until they are built.
    std::optional<Defaults> defaults;
    /// The services are ready: the defaults have been accepted.
    bool _FirebaseOkToUse = false;

    /// Starts the services (the hub's frame step calls this once consent is settled).
    void InitializeFirebase();
    bool canUseFirebase() const { return _FirebaseOkToUse; }

    void logSimpleEvent(const std::string& eventName);
    void logParameterizedEvent(const std::string& eventName, const std::string& parameterName,
                               const std::string& parameterValue);

    std::int64_t getRemoteLong(const std::string& key, std::int64_t DefaultValue);
    bool getRemoteValuebool(const std::string& key, bool DefaultValue);
    double getValueDouble(const std::string& key, double DefaultValue);
    std::string getValueString(const std::string& key, const std::string& DefaultValue);

    /// Lets a caller add keys to the defaults. Only once the services are ready: called before
    /// the defaults exist, it logs that the hook was not applied and does nothing.
    void addCustomRemoteValuesToDefaults(CustomRemoteValues customRemoteValuesFuntion);

    /// Applies the remote values after a fetch (successful, faulted or cancelled).
    void FetchComplete(const platform::FetchResult& fetchTask);

    /// An answer of the analytics or remote-configuration service, as its handler hands it over.
    struct Answer {
        enum class Kind { DependenciesChecked, DefaultsSet, FetchEnded, Activated };
        Kind kind = Kind::DependenciesChecked;
        platform::DependencyStatus status = platform::DependencyStatus::Available;
        platform::FetchResult fetched;
        platform::ActivateResult activated;
    };

private:
    /// The frame step (a plain object's: a hook at the start of every frame): the services'
    /// answers are taken on the main thread, in arrival order.
    void frameStep();
    void handle(const Answer& answer);
    void onDependenciesChecked(platform::DependencyStatus status);
    void onDefaultsSet();
    void onFetchEnded(const platform::FetchResult& result);
    Defaults buildDefaults() const;

    bool initializeCalled_ = false;
    services::detail::Inbox<Answer> inbox_;

    static inline engine::RunStatic<std::shared_ptr<CSFirebase>> instance_;
};
