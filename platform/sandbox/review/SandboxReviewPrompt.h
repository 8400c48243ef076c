// The local store review prompt: prepares review flows and "shows" them, with configured
// errors and latencies.
//
// Implements:
// - requestReviewFlow: a fresh token, or the configured request error without one,
// - launchReviewFlow: the configured launch error, else the flow is shown and answers NoError
//   after launchLatency (the player leaving it); a token that was never handed out or was
//   already launched answers ErrorLaunchingFlow (and logs a warning),
// - a count of the flows shown, for tests.
// Leaves out:
// - quotas (a real store may silently show nothing) and any star rating of its own.
#pragma once

#include "platform/review/ReviewPrompt.h"

#include <memory>
#include <mutex>
#include <set>

namespace platform {

class AnswerScheduler;

struct ReviewSettings {
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    double requestLatency = 0.5;
    double launchLatency = 1.0;
};

class SandboxReviewPrompt final : public ReviewPrompt {
public:
    explicit SandboxReviewPrompt(AnswerScheduler& scheduler);
    ~SandboxReviewPrompt() override;

    void requestReviewFlow(
        std::function<void(std::optional<ReviewInfo> info, ReviewErrorCode error)> onDone) override;
    void launchReviewFlow(const ReviewInfo& info,
                          std::function<void(ReviewErrorCode error)> onDone) override;

    ReviewSettings settings() const;
    void setSettings(const ReviewSettings& settings);

    int requests() const;
    int flowsShown() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace platform
