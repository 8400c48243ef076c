// The analytics service as the service layer sees it: a dependency check that answers a
// status, and events by name with at most one text parameter.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* toString(DependencyStatus status);
std::optional<DependencyStatus> dependencyStatusFromString(std::string_view text);

class Analytics {
public:
    virtual ~Analytics() = default;

    /// Checks (and where it can, fixes) what the service needs; the answer runs later, possibly
    /// on a thread of the service.
    virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> onChecked) = 0;
    /// Sends an event without parameters. Safe from any thread.
    virtual void logEvent(std::string_view name) = 0;
    /// Sends an event with one text parameter. Safe from any thread.
    virtual void logEvent(std::string_view name, std::string_view parameterName,
                          std::string_view parameterValue) = 0;
};

} // namespace platform
