// Names of the consent values, for logs and for the scenario runner's steering commands.
#include "platform/consent/ConsentService.h"

namespace platform {

// The returned literals are also the spellings consentStatusFromString() accepts. Renaming one
// changes both directions at once.
const char* toString(ConsentStatus status) {
    switch (status) {
    case ConsentStatus::Unknown:
        return "Unknown";
    case ConsentStatus::NotRequired:
        return "NotRequired";
    case ConsentStatus::Required:
        return "Required";
    case ConsentStatus::Obtained:
        return "Obtained";
    }
    return "?";
}

const char* toString(ConsentErrorCode code) {
    switch (code) {
    case ConsentErrorCode::Internal:
        return "Internal";
    case ConsentErrorCode::Network:
        return "Network";
    case ConsentErrorCode::NoFormAvailable:
        return "NoFormAvailable";
    case ConsentErrorCode::FormAlreadyUsed:
        return "FormAlreadyUsed";
    }
    // Only a value outside the enumerators gets here; each named code returns from its case.
    return "?";
}

// Tries each status until its printed name equals the text exactly. "Unknown" parses to
// ConsentStatus::Unknown, while unrecognised text gives nullopt, so callers can tell the two
// apart.
std::optional<ConsentStatus> consentStatusFromString(std::string_view text) {
    for (auto status : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                        ConsentStatus::Obtained})
        if (text == toString(status)) return status;
    return std::nullopt;
}

} // namespace platform
