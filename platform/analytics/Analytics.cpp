// Names of the analytics dependency states, for logs and the scenario runner.
#include "platform/analytics/Analytics.h"

namespace platform {

// dependencyStatusFromString() matches against these names, so they serve as input text as well as
// log text. "?" marks a value outside the enumerators.
const char* toString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "?";
}

// Turns a name back into its status by comparing it with toString() of each candidate. The whole
// name has to match, case included: "UnavailableMissing" is found, but "Unavailable" alone gives
// nullopt.
std::optional<DependencyStatus> dependencyStatusFromString(std::string_view text) {
    // A status added to the enum has to be added here as well as in toString(), or its printed
    // name will not parse.
    for (auto status :
         {DependencyStatus::Available, DependencyStatus::UnavailableDisabled,
          DependencyStatus::UnavailableInvalid, DependencyStatus::UnavailableMissing,
          DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdateRequired,
          DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther})
        if (text == toString(status)) return status;
    // An unknown name gives no status rather than a default one, so the caller can tell bad text
    // from UnavailableOther.
    return std::nullopt;
}

} // namespace platform
