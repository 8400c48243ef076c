// The local remote-configuration service: the "remote" values are a JSON file, an object of
// key -> value (content/remote-config.json unless another path is set).
//
// Implements:
// - setDefaults, fetch (reads and checks the document, or a text set in its place, on the
//   worker; a successful fetch younger
//   than the cache expiration, in virtual seconds, answers from the cache), activate,
// - typed reads with their source: activated remote value, else default, else the static
//   default; a value of the wrong type reads as the static default and is logged as a warning
//   (the table of answers per JSON kind is in detail/StoredValue.h),
// - a document that cannot be read, is not JSON, holds a number beyond a double (1e400), is
//   not an object or is larger than 1 MiB fails the fetch with a one-line reason (logged as
//   an error); the defaults stay in force (the reading is detail/RemoteDocument.h),
// - fetch faults (network error, throttled, cancelled), a failing activation, latencies.
// Leaves out:
// - conditions, per-user targeting, real-time updates and persisting fetched values.
#pragma once

#include "platform/remoteconfig/RemoteConfig.h"

#include <filesystem>
#include <memory>

namespace platform {

class AnswerScheduler;

inline constexpr const char* kDefaultRemoteDocument = "content/remote-config.json";

enum class FetchFault { None, NetworkError, Throttled, Cancelled };

const char* toString(FetchFault fault);
std::optional<FetchFault> fetchFaultFromString(std::string_view text);

struct RemoteConfigSettings {
    std::filesystem::path documentPath = kDefaultRemoteDocument;
    /// When set, fetches read this JSON text instead of the file (for scenario steering).
    std::optional<std::string> documentText;
    FetchFault fetchFault = FetchFault::None;
    std::string faultReason; // empty: a standard text per fault
    bool activateFails = false;
    double defaultsLatency = 0.05;
    double fetchLatency = 0.5;
    double activateLatency = 0.05;
};

class SandboxRemoteConfig final : public RemoteConfig {
public:
    explicit SandboxRemoteConfig(AnswerScheduler& scheduler);
    ~SandboxRemoteConfig() override;

    void setDefaults(ConfigDefaults defaults, std::function<void()> onDone) override;
    void fetch(double cacheExpirationSeconds,
               std::function<void(const FetchResult&)> onDone) override;
    void activate(std::function<void(const ActivateResult&)> onDone) override;
    ConfigReading<bool> getBool(std::string_view key) const override;
    ConfigReading<std::int64_t> getLong(std::string_view key) const override;
    ConfigReading<double> getDouble(std::string_view key) const override;
    ConfigReading<std::string> getString(std::string_view key) const override;

    RemoteConfigSettings settings() const;
    /// A new document (path or text) also forgets the cached fetch.
    void setSettings(const RemoteConfigSettings& settings);
    void setDocumentPath(const std::filesystem::path& path);
    void setDocumentText(std::optional<std::string> text);
    void setFetchFault(FetchFault fault, std::string reason = {});

    /// Fetches that reached the document or a fault (cache answers not counted).
    int fetches() const;
    std::optional<FetchResult> lastFetch() const;
    /// The cache expiration, in seconds, that the last fetch call asked for.
    std::optional<double> lastCacheExpiration() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace platform
