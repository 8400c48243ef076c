// The local store review prompt: prepares review flows and "shows" them, with configured
// errors and latencies.
//
// Implements:
// - requestReviewFlow: a fresh token, or the configured request error without one,
// - launchReviewFlow: the configured launch error, else the flow is shown and answers NoError
//   after launchLatency (the player leaving it); a token that was never handed out or was
//   already launched answers ErrorLaunchingFlow (and logs a warning),
// - with a person at the screen: the flow waits on screen until they rate or leave it,
// - a count of the flows shown, for tests.
// Leaves out:
// - quotas (a real store may silently show nothing) and any star rating of its own.
#pragma once

#include "platform/review/ReviewPrompt.h"
#include "platform/sandbox/SandboxScreen.h"

#include <memory>
#include <mutex>
#include <set>
#include <vector>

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

    // A person at the screen (SandboxScreen.h).
    /// From now on, flows launched wait for the person to rate or leave them. Switching it off
    /// ends the flows still waiting, without a rating.
    void setPersonAtScreen(bool person);
    bool personAtScreen() const;
    /// Flows launched and not left yet, in launch order.
    std::vector<ScreenReviewFlow> screenFlows() const;
    /// The person leaves a flow waiting for them, rating 1 to 5 stars or without a rating: the
    /// flow answers NoError (on the worker), as a store does either way. False when no such flow
    /// waits or the rating is out of range.
    bool leaveFlow(ScreenId id, std::optional<int> stars);
    /// The person's last rating; none until one rated.
    std::optional<int> lastRating() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace platform
