// The remote-configuration service as the service layer sees it: defaults, a fetch with a
// cache expiration, activation, and typed reads that say where each value came from.
// Answers may run on a thread of the service; reads are safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

using ConfigValue = std::variant<bool, std::int64_t, double, std::string>;
using ConfigDefaults = std::map<std::string, ConfigValue, std::less<>>;

/// Where a read value came from: the activated remote values, the defaults, or neither (the
/// type's static default: false, 0, 0.0, "").
enum class ValueSource { Static, Default, Remote };

template <typename T> struct ConfigReading {
    T value{};
    ValueSource source = ValueSource::Static;
};

enum class FetchStatus { Success, Failure, Cancelled };

struct FetchResult {
    FetchStatus status = FetchStatus::Success;
    std::string reason;     // why it failed; empty on success
    bool fromCache = false; // answered from a fetch younger than the cache expiration
};

struct ActivateResult {
    bool ok = true;       // false: the activation failed (see reason)
    bool changed = false; // fetched values replaced the active ones
    std::string reason;
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    /// Replaces the defaults; `onDone` runs once reads see them.
    virtual void setDefaults(ConfigDefaults defaults, std::function<void()> onDone) = 0;
    /// Fetches the remote values unless a successful fetch is younger than
    /// `cacheExpirationSeconds`. Fetched values take effect only when activated.
    virtual void fetch(double cacheExpirationSeconds,
                       std::function<void(const FetchResult&)> onDone) = 0;
    virtual void activate(std::function<void(const ActivateResult&)> onDone) = 0;

    virtual ConfigReading<bool> getBool(std::string_view key) const = 0;
    virtual ConfigReading<std::int64_t> getLong(std::string_view key) const = 0;
    virtual ConfigReading<double> getDouble(std::string_view key) const = 0;
    virtual ConfigReading<std::string> getString(std::string_view key) const = 0;
};

const char* toString(ValueSource source);
const char* toString(FetchStatus status);

} // namespace platform
