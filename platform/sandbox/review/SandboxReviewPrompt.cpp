// The local store review prompt.
#include "platform/sandbox/review/SandboxReviewPrompt.h"

#include "engine/log/Log.h"
#include "platform/sandbox/AnswerScheduler.h"

#include <algorithm>
#include <string>

namespace platform {

struct SandboxReviewPrompt::State {
    explicit State(AnswerScheduler& s) : scheduler(s) {}
    AnswerScheduler& scheduler;
    mutable std::mutex mutex;
    ReviewSettings settings;
    std::uint64_t nextToken = 1;
    std::set<std::uint64_t> openTokens; // handed out, not launched yet
    int requests = 0;
    int flowsShown = 0;
};

SandboxReviewPrompt::SandboxReviewPrompt(AnswerScheduler& scheduler)
    : state_(std::make_shared<State>(scheduler)) {}

SandboxReviewPrompt::~SandboxReviewPrompt() = default;

void SandboxReviewPrompt::requestReviewFlow(
    std::function<void(std::optional<ReviewInfo> info, ReviewErrorCode error)> onDone) {
    ReviewSettings s = settings();
    {
        std::lock_guard lock(state_->mutex);
        ++state_->requests;
    }
    std::weak_ptr<State> weak = state_;
    state_->scheduler.schedule(std::max(0.0, s.requestLatency), "review",
                               std::string("review flow requested: ") + toString(s.requestError),
                               [weak, error = s.requestError, onDone = std::move(onDone)] {
                                   std::optional<ReviewInfo> info;
                                   if (error == ReviewErrorCode::NoError) {
                                       auto state = weak.lock();
                                       if (!state) return;
                                       std::lock_guard lock(state->mutex);
                                       info = ReviewInfo{state->nextToken++};
                                       state->openTokens.insert(info->token);
                                   }
                                   if (onDone) onDone(info, error);
                               });
}

void SandboxReviewPrompt::launchReviewFlow(const ReviewInfo& info,
                                           std::function<void(ReviewErrorCode error)> onDone) {
    ReviewSettings s = settings();
    bool known;
    {
        std::lock_guard lock(state_->mutex);
        known = state_->openTokens.erase(info.token) > 0;
    }
    ReviewErrorCode error = s.launchError;
    if (!known) {
        engine::Log::warning("review: launchReviewFlow with a review info that was never handed "
                             "out or was already launched; request a new review flow first");
        error = ReviewErrorCode::ErrorLaunchingFlow;
    }
    std::weak_ptr<State> weak = state_;
    state_->scheduler.schedule(error == ReviewErrorCode::NoError ? std::max(0.0, s.launchLatency)
                                                                 : 0.0,
                               "review", std::string("review flow launched: ") + toString(error),
                               [weak, error, onDone = std::move(onDone)] {
                                   if (error == ReviewErrorCode::NoError)
                                       if (auto state = weak.lock()) {
                                           std::lock_guard lock(state->mutex);
                                           ++state->flowsShown;
                                       }
                                   if (onDone) onDone(error);
                               });
}

ReviewSettings SandboxReviewPrompt::settings() const {
    std::lock_guard lock(state_->mutex);
    return state_->settings;
}

void SandboxReviewPrompt::setSettings(const ReviewSettings& settings) {
    std::lock_guard lock(state_->mutex);
    state_->settings = settings;
}

int SandboxReviewPrompt::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

int SandboxReviewPrompt::flowsShown() const {
    std::lock_guard lock(state_->mutex);
    return state_->flowsShown;
}

} // namespace platform
