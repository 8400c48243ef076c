// Names of the review prompt's error codes, for log lines.
#include "platform/review/ReviewPrompt.h"

namespace platform {

// These spellings are also what reviewErrorCodeFromString matches against, so changing one changes
// what is parsed.
const char* toString(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::StoreNotInstalled:
        return "StoreNotInstalled";
    case ReviewErrorCode::StoreNotFound:
        return "StoreNotFound";
    case ReviewErrorCode::NoActiveNetwork:
        return "NoActiveNetwork";
    case ReviewErrorCode::ErrorRequestingFlow:
        return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
        return "ErrorLaunchingFlow";
    }
    return "?";
}

// Compares the text with each code's name, exactly and with regard to case; "noerror" or "?" gives
// an empty result.
std::optional<ReviewErrorCode> reviewErrorCodeFromString(std::string_view text) {
    // A new code must be added to this list as well as to the switch, or its name could be written
    // but not read back.
    for (auto code : {ReviewErrorCode::NoError, ReviewErrorCode::StoreNotInstalled,
                      ReviewErrorCode::StoreNotFound, ReviewErrorCode::NoActiveNetwork,
                      ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::ErrorLaunchingFlow})
        if (text == toString(code)) return code;
    return std::nullopt;
}

} // namespace platform
