// The store review prompt as the service layer sees it: request the review flow (answers a
// review-info token or an error code), then launch it with that token (answers done or an
// error code). Answers may run on a thread of the prompt, never inside the call that asked.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

enum class ReviewErrorCode {
    NoError,
    StoreNotInstalled, // the store app is missing on the device
    StoreNotFound,     // the store does not know this app
    NoActiveNetwork,
    ErrorRequestingFlow,
    ErrorLaunchingFlow,
};

/// The name of the code, e.g. "ErrorRequestingFlow", for log lines.
const char* toString(ReviewErrorCode code);
std::optional<ReviewErrorCode> reviewErrorCodeFromString(std::string_view text);

/// What a prepared review flow needs to be launched; good for one launch.
struct ReviewInfo {
    std::uint64_t token = 0;
};

class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;

    /// Prepares the flow: `onDone` gets the info and NoError, or no info and an error code.
    virtual void requestReviewFlow(
        std::function<void(std::optional<ReviewInfo> info, ReviewErrorCode error)> onDone) = 0;
    /// Shows the flow; `onDone` runs when the player has left it (NoError) or with an error.
    virtual void launchReviewFlow(const ReviewInfo& info,
                                  std::function<void(ReviewErrorCode error)> onDone) = 0;
};

} // namespace platform
