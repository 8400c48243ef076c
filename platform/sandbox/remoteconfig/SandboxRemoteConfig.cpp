// The local remote-configuration service: a JSON document stands in for the server.
#include "platform/sandbox/remoteconfig/SandboxRemoteConfig.h"

#include "engine/log/Log.h"
#include "platform/sandbox/AnswerScheduler.h"
#include "platform/sandbox/remoteconfig/detail/RemoteDocument.h"
#include "platform/sandbox/remoteconfig/detail/StoredValue.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

namespace platform {

using detail::StoredValue;
using detail::ValueMap;

namespace {

// Serves configuration values from layers held in State: the defaults, the values fetched but not
// yet applied, and the active ones. fetch reads the document in a scheduled task and parks the
// result in fetched, where reads do not see it until activate moves it into active. The typed
// getters look in active first, then in defaults, and end at the type's static default. Scheduled
// tasks hold the State weakly, so a fetch or activation still pending when the service is
// destroyed ends without calling its handler.
const char* defaultFaultReason(FetchFault fault) {
    switch (fault) {
    case FetchFault::None:
        return "";
    case FetchFault::NetworkError:
        return "the network is unreachable (sandbox fault)";
    case FetchFault::Throttled:
        return "fetching is throttled (sandbox fault)";
    case FetchFault::Cancelled:
        return "the fetch was cancelled (sandbox fault)";
    }
    return "";
}

/// Reads and checks the document the settings name.
std::optional<ValueMap> readDocument(const RemoteConfigSettings& s, std::string& reason) {
    // Inline text takes precedence over the file, which is then not touched.
    if (s.documentText)
        return detail::parseRemoteDocument(*s.documentText, "the inline remote document", reason);
    const auto& path = s.documentPath;
    std::error_code ec;
    // Asking for the size first gives a missing file a reason with the system's message, and
    // refuses an oversized one before any of it is loaded. The error_code overload reports the
    // failure instead of throwing.
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        reason = "cannot read '" + path.string() + "': " + ec.message();
        return std::nullopt;
    }
    std::string name = "'" + path.string() + "'";
    if (size > detail::kMaxRemoteDocumentBytes) {
        reason = name + " is larger than 1 MiB; a settings document is small";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the file stream, which has failed here if the file could not be opened. An empty file
    // sets the fail bit on text instead, so it passes this test and reaches the parser as an empty
    // string.
    if (!in) {
        reason = "cannot read " + name;
        return std::nullopt;
    }
    return detail::parseRemoteDocument(text.str(), name, reason);
}

} // namespace

const char* toString(FetchFault fault) {
    switch (fault) {
    case FetchFault::None:
        return "None";
    case FetchFault::NetworkError:
        return "NetworkError";
    case FetchFault::Throttled:
        return "Throttled";
    case FetchFault::Cancelled:
        return "Cancelled";
    }
    return "?";
}

// Matches through toString, so the spelling lives in one place, but a new fault must also join
// this list. The match is exact: "Throttled" is found, "throttled" gives nullopt.
std::optional<FetchFault> fetchFaultFromString(std::string_view text) {
    for (auto fault :
         {FetchFault::None, FetchFault::NetworkError, FetchFault::Throttled, FetchFault::Cancelled})
        if (text == toString(fault)) return fault;
    return std::nullopt;
}

struct SandboxRemoteConfig::State {
    explicit State(AnswerScheduler& s) : scheduler(s) {}
    AnswerScheduler& scheduler;
    mutable std::mutex mutex;
    RemoteConfigSettings settings;
    ValueMap defaults;
    ValueMap active;
    // Optional, so that a fetched map without keys, which can still be activated, differs from
    // having nothing to activate.
    std::optional<ValueMap> fetched; // fetched, not yet activated
    double cachedAt = -1;            // virtual time of the last successful fetch; -1: none
    int fetches = 0;
    std::optional<FetchResult> lastFetch;
    std::optional<double> lastCacheExpiration; // as the last fetch call passed it
};

SandboxRemoteConfig::SandboxRemoteConfig(AnswerScheduler& scheduler)
    : state_(std::make_shared<State>(scheduler)) {}

SandboxRemoteConfig::~SandboxRemoteConfig() = default;

// Converts the values at the call, then replaces the whole map once the latency has passed: a key
// from an earlier call that is missing here is gone. Until onDone runs, reads may still see the
// old defaults.
void SandboxRemoteConfig::setDefaults(ConfigDefaults defaults, std::function<void()> onDone) {
    ValueMap stored;
    for (auto& [key, value] : defaults)
        stored[key] = detail::storedFrom(value);
    double latency;
    {
        std::lock_guard lock(state_->mutex);
        latency = state_->settings.defaultsLatency;
    }
    std::weak_ptr<State> weak = state_;
    state_->scheduler.schedule(latency, "remote config",
                               "defaults set (" + std::to_string(stored.size()) + " keys)",
                               [weak, stored = std::move(stored), onDone = std::move(onDone)] {
                                   if (auto state = weak.lock()) {
                                       std::lock_guard lock(state->mutex);
                                       state->defaults = stored;
                                   }
                                   if (onDone) onDone();
                               });
}

void SandboxRemoteConfig::fetch(double cacheExpirationSeconds,
                                std::function<void(const FetchResult&)> onDone) {
    RemoteConfigSettings s = settings();
    {
        std::lock_guard lock(state_->mutex);
        state_->lastCacheExpiration = cacheExpirationSeconds;
    }
    std::weak_ptr<State> weak = state_;
    state_->scheduler.schedule(
        s.fetchLatency, "remote config", "fetch answered",
        [weak, s, cacheExpirationSeconds, onDone = std::move(onDone)] {
            auto state = weak.lock();
            if (!state) return;
            FetchResult result;
            double now = state->scheduler.now();
            bool cached;
            {
                std::lock_guard lock(state->mutex);
                // The age is measured when the task runs, not at the call, and must be below the
                // limit. With cachedAt 10 and an expiration of 60, a task at 69 answers from the
                // cache and one at 70 reads again. With an expiration of 0, even an age of 0 is
                // too old.
                cached = state->cachedAt >= 0 && now - state->cachedAt < cacheExpirationSeconds;
            }
            // Tested before the cache, so a configured fault shows even when a recent fetch is
            // cached. It leaves fetched and cachedAt as they were.
            if (s.fetchFault != FetchFault::None) {
                result.status = s.fetchFault == FetchFault::Cancelled ? FetchStatus::Cancelled
                                                                      : FetchStatus::Failure;
                result.reason =
                    s.faultReason.empty() ? defaultFaultReason(s.fetchFault) : s.faultReason;
                engine::Log::warning("remote config: fetch failed: " + result.reason);
            } else if (cached) {
                result.fromCache = true;
            } else {
                // Read on the worker, as a real fetch would wait on the network.
                std::string reason;
                // No lock is held while reading and parsing, so getters on other threads do not
                // wait for the disk.
                auto values = readDocument(s, reason);
                if (values) {
                    std::lock_guard lock(state->mutex);
                    // Replaces an earlier fetch that was never activated. cachedAt moves along
                    // with it only on success, so a failed read does not count as a fresh one.
                    state->fetched = std::move(*values);
                    state->cachedAt = now;
                } else {
                    result.status = FetchStatus::Failure;
                    result.reason = reason;
                    engine::Log::error("remote config: fetch failed: " + reason +
                                       "; the defaults stay in force");
                }
            }
            {
                std::lock_guard lock(state->mutex);
                if (!result.fromCache) ++state->fetches;
                state->lastFetch = result;
            }
            if (onDone) onDone(result);
        });
}

void SandboxRemoteConfig::activate(std::function<void(const ActivateResult&)> onDone) {
    RemoteConfigSettings s = settings();
    std::weak_ptr<State> weak = state_;
    state_->scheduler.schedule(s.activateLatency, "remote config",
                               s.activateFails ? "activation failed" : "activated",
                               [weak, fails = s.activateFails, onDone = std::move(onDone)] {
                                   auto state = weak.lock();
                                   if (!state) return;
                                   ActivateResult result;
                                   // A failed activation leaves fetched in place, so a later
                                   // activate can still apply it.
                                   if (fails) {
                                       result.ok = false;
                                       result.reason = "the activation failed (sandbox fault)";
                                   } else {
                                       std::lock_guard lock(state->mutex);
                                       if (state->fetched) {
                                           // The fetched map replaces the active one whole: a key
                                           // missing from the new document falls back to its
                                           // default even if the old document had it.
                                           state->active = std::move(*state->fetched);
                                           state->fetched.reset();
                                           // Set whenever fetched values were waiting, without
                                           // comparing them to the old ones. A second activate
                                           // with no fetch in between does not set it.
                                           result.changed = true;
                                       }
                                   }
                                   if (onDone) onDone(result);
                               });
}

namespace {

template <typename T> std::string showValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>)
        return value ? "true" : "false";
    else if constexpr (std::is_same_v<T, std::string>)
        return "\"" + value + "\"";
    else
        return std::to_string(value);
}

// Picks the layer by key alone, then converts; a failed conversion does not move on to the next
// layer. If active holds a value that the long converter rejects and defaults holds 5 for the same
// key, the answer is 0 with a warning, not 5.
template <typename T>
ConfigReading<T> readTyped(const SandboxRemoteConfig::State& state, std::string_view key,
                           const char* typeName, std::optional<T> (*convert)(const StoredValue&)) {
    std::optional<StoredValue> found;
    ValueSource source = ValueSource::Static;
    {
        std::lock_guard lock(state.mutex);
        if (auto it = state.active.find(key); it != state.active.end()) {
            found = it->second;
            source = ValueSource::Remote;
        } else if (auto d = state.defaults.find(key); d != state.defaults.end()) {
            found = d->second;
            source = ValueSource::Default;
        }
    }
    // A key in neither layer answers the static default without a warning.
    if (!found) return {};
    if (auto value = convert(*found)) return {std::move(*value), source};
    engine::Log::warning("remote config: \"" + std::string(key) + "\" holds " +
                         detail::describeKind(found->kind) + " (" +
                         (source == ValueSource::Remote ? "remote" : "default") + "); a " +
                         typeName + " read answers the static default " + showValue(T{}));
    return {};
}

} // namespace

ConfigReading<bool> SandboxRemoteConfig::getBool(std::string_view key) const {
    return readTyped<bool>(*state_, key, "bool", detail::readBool);
}

ConfigReading<std::int64_t> SandboxRemoteConfig::getLong(std::string_view key) const {
    return readTyped<std::int64_t>(*state_, key, "long", detail::readLong);
}

ConfigReading<double> SandboxRemoteConfig::getDouble(std::string_view key) const {
    return readTyped<double>(*state_, key, "double", detail::readDouble);
}

ConfigReading<std::string> SandboxRemoteConfig::getString(std::string_view key) const {
    return readTyped<std::string>(*state_, key, "string", detail::readString);
}

RemoteConfigSettings SandboxRemoteConfig::settings() const {
    std::lock_guard lock(state_->mutex);
    return state_->settings;
}

void SandboxRemoteConfig::setSettings(const RemoteConfigSettings& settings) {
    std::lock_guard lock(state_->mutex);
    // Only a different path or text drops the cache, and fetched and active values stay even then.
    // Changing faults or latencies keeps it, and so does editing the file on disk under the same
    // path.
    if (settings.documentPath != state_->settings.documentPath ||
        settings.documentText != state_->settings.documentText)
        state_->cachedAt = -1;
    state_->settings = settings;
}

void SandboxRemoteConfig::setDocumentPath(const std::filesystem::path& path) {
    auto s = settings();
    s.documentPath = path;
    setSettings(s);
}

// nullopt goes back to documentPath, which is kept while a text is set.
void SandboxRemoteConfig::setDocumentText(std::optional<std::string> text) {
    auto s = settings();
    s.documentText = std::move(text);
    setSettings(s);
}

// The document is unchanged, so the cache survives: once the fault is set back to None, a fetch
// can still answer from it. The reason is overwritten on each call, so an old text does not carry
// over to a new fault.
void SandboxRemoteConfig::setFetchFault(FetchFault fault, std::string reason) {
    auto s = settings();
    s.fetchFault = fault;
    s.faultReason = std::move(reason);
    setSettings(s);
}

int SandboxRemoteConfig::fetches() const {
    std::lock_guard lock(state_->mutex);
    return state_->fetches;
}

// Cache answers update this too, although fetches() does not count them.
std::optional<FetchResult> SandboxRemoteConfig::lastFetch() const {
    std::lock_guard lock(state_->mutex);
    return state_->lastFetch;
}

// Recorded when fetch is called, before its task runs, so it can belong to a fetch whose result is
// not in lastFetch() yet.
std::optional<double> SandboxRemoteConfig::lastCacheExpiration() const {
    std::lock_guard lock(state_->mutex);
    return state_->lastCacheExpiration;
}

} // namespace platform
