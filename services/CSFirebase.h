// Remote settings and analytics events: a plain object made on first use. It starts the
// analytics service, hands the remote-configuration service its defaults, fetches and applies
// the remote settings, and sends the game's analytics events.
#pragma once

#include "engine/runtime/RunStatic.h"
#include "platform/analytics/Analytics.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "services/Shared.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class CSFirebase : public std::enable_shared_from_this<CSFirebase> {
public:
    /// Map from remote key to boxed value (boolean or integer).
    using Defaults = platform::ConfigDefaults;
    using CustomRemoteValues = std::function<void(Defaults&)>;

    /// Made on first access; lives for the run. Safe from any thread.
    static CSFirebase* Instance();

    /// The defaults handed to the remote-configuration service; empty until they are built.
    std::optional<Defaults> defaults;
    /// The services are ready: the defaults have been accepted.
    services::Shared<bool> _FirebaseOkToUse = false;

    /// Starts the services (the hub's frame step calls this once consent is settled).
    void InitializeFirebase();
    bool canUseFirebase() const { return _FirebaseOkToUse; }

    /// Both are safe from any thread (advertisement handlers send events).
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

private:
    void onDependenciesChecked(platform::DependencyStatus status);
    void onDefaultsSet();
    void onFetchEnded(const platform::FetchResult& result);
    Defaults buildDefaults() const;
    /// Runs `step` on the main thread in a later frame, if this object still exists then.
    void continueOnMainThread(std::function<void(CSFirebase&)> step);

    bool initializeCalled_ = false;

    static std::mutex& instanceMutex();
    static inline engine::RunStatic<std::shared_ptr<CSFirebase>> instance_;
};
