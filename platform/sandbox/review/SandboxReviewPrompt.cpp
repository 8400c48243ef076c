// The local store review prompt.
#include "platform/sandbox/review/SandboxReviewPrompt.h"

#include "engine/log/Log.h"
#include "platform/sandbox/AnswerScheduler.h"
#include "platform/sandbox/WaitingOnScreen.h"

#include <algorithm>
#include <string>

namespace platform {

// What the prompt shares with its scheduled answers. The prompt owns it through a shared_ptr and
// the answers hold weak_ptrs, so an answer that runs after the prompt is gone finds no state
// instead of a dangling one. `mutex` guards every field but the scheduler reference, and it isn't
// recursive: handlers and methods that lock must be called without it.
struct SandboxReviewPrompt::State {
    explicit State(AnswerScheduler& s) : scheduler(s) {}
    AnswerScheduler& scheduler;
    mutable std::mutex mutex;
    ReviewSettings settings;
    // Only ever counts up, so a token isn't handed out twice by the same prompt.
    std::uint64_t nextToken = 1;
    std::set<std::uint64_t> openTokens; // handed out, not launched yet
    int requests = 0;
    int flowsShown = 0;
    bool personAtScreen = false;
    // The person's flows hold the answer's handler.
    detail::WaitingOnScreen<std::function<void(ReviewErrorCode)>> onScreen;
    std::optional<int> lastRating;

    /// The flow was left: counted, off the screen.
    void left(ScreenId id, std::optional<int> stars) {
        // Takes the mutex itself, so a caller must not hold it.
        std::lock_guard lock(mutex);
        ++flowsShown;
        // Leaving without a rating keeps the earlier one: 4 stars, then no rating, still reads 4.
        if (stars) lastRating = stars;
        onScreen.remove(id);
    }
};

SandboxReviewPrompt::SandboxReviewPrompt(AnswerScheduler& scheduler)
    : state_(std::make_shared<State>(scheduler)) {}

SandboxReviewPrompt::~SandboxReviewPrompt() = default;

// The settings are copied at the call, so a later setSettings doesn't change the error or latency
// of a request already under way. The request is counted at once, whatever its answer will be.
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
                                       // A token needs the state to be recorded in, so once the
                                       // prompt is gone a successful request ends without calling
                                       // onDone. A configured error needs no state and is still
                                       // delivered.
                                       auto state = weak.lock();
                                       if (!state) return;
                                       // Released at the end of this block, before onDone runs, so
                                       // that onDone may call launchReviewFlow, which takes the
                                       // same mutex.
                                       std::lock_guard lock(state->mutex);
                                       info = ReviewInfo{state->nextToken++};
                                       state->openTokens.insert(info->token);
                                   }
                                   if (onDone) onDone(info, error);
                               });
}

// Uses up the token, then takes one of three ways: an error is scheduled without delay, a flow
// with nobody at the screen is scheduled to end after the latency, and a flow with a person waits
// in `onScreen` until leaveFlow.
void SandboxReviewPrompt::launchReviewFlow(const ReviewInfo& info,
                                           std::function<void(ReviewErrorCode error)> onDone) {
    ReviewSettings s = settings();
    bool known;
    {
        std::lock_guard lock(state_->mutex);
        // erase returns how many tokens it removed: 1 on the first launch, 0 on a second one. The
        // token is spent even when the configured launch error is the answer.
        known = state_->openTokens.erase(info.token) > 0;
    }
    ReviewErrorCode error = s.launchError;
    if (!known) {
        engine::Log::warning("review: launchReviewFlow with a review info that was never handed "
                             "out or was already launched; request a new review flow first");
        // Replaces the configured launch error too.
        error = ReviewErrorCode::ErrorLaunchingFlow;
    }
    ScreenId id = 0;
    if (error == ReviewErrorCode::NoError) {
        // On screen until it is left: by the person when one is there, else after the latency.
        std::lock_guard lock(state_->mutex);
        bool person = state_->personAtScreen;
        // onDone moves into the flow only when a person is there, and that path returns right
        // below. Otherwise it is left intact for the scheduled answer.
        id = state_->onScreen.add(person, person ? std::move(onDone) : nullptr);
        if (person) return;
    }
    std::weak_ptr<State> weak = state_;
    // Errors go through the scheduler as well, so both outcomes reach onDone the same way.
    state_->scheduler.schedule(error == ReviewErrorCode::NoError ? std::max(0.0, s.launchLatency)
                                                                 : 0.0,
                               "review", std::string("review flow launched: ") + toString(error),
                               [weak, error, id, onDone = std::move(onDone)] {
                                   // The flow is counted and taken off the screen before onDone
                                   // runs, so a handler that asks flowsShown or screenFlows sees
                                   // it finished. onDone is called even if the prompt is gone.
                                   if (error == ReviewErrorCode::NoError)
                                       if (auto state = weak.lock()) state->left(id, std::nullopt);
                                   if (onDone) onDone(error);
                               });
}

void SandboxReviewPrompt::setPersonAtScreen(bool person) {
    // The ids are collected under the lock and the flows ended after it, because leaveFlow locks
    // the same mutex.
    std::vector<ScreenId> waiting;
    {
        std::lock_guard lock(state_->mutex);
        state_->personAtScreen = person;
        if (!person) waiting = state_->onScreen.waitingForPerson();
    }
    // Flows left open when the person goes end without a rating.
    for (ScreenId id : waiting)
        leaveFlow(id, std::nullopt);
}

bool SandboxReviewPrompt::personAtScreen() const {
    std::lock_guard lock(state_->mutex);
    return state_->personAtScreen;
}

std::vector<ScreenReviewFlow> SandboxReviewPrompt::screenFlows() const {
    std::lock_guard lock(state_->mutex);
    return state_->onScreen.shown<ScreenReviewFlow>();
}

bool SandboxReviewPrompt::leaveFlow(ScreenId id, std::optional<int> stars) {
    // A rating of 0 or 6 is refused before the flow is touched, so it goes on waiting.
    if (stars && (*stars < 1 || *stars > 5)) return false;
    std::optional<std::function<void(ReviewErrorCode)>> waiting;
    {
        std::lock_guard lock(state_->mutex);
        waiting = state_->onScreen.choose(id);
    }
    // An empty optional means that no flow with this id was waiting. A present one may still hold
    // an empty function, when launchReviewFlow was given no handler, so the answer tests the
    // handler again.
    if (!waiting) return false;
    std::string what = stars ? "review flow left: rated " + std::to_string(*stars) + " stars"
                             : std::string("review flow left without a rating");
    engine::Log::trace("review: the player " +
                       (stars ? "rated the game " + std::to_string(*stars) + " stars"
                              : std::string("left without rating")));
    std::weak_ptr<State> weak = state_;
    // A store never tells the app whether the player rated: the flow just ends.
    state_->scheduler.schedule(0.0, "review", what,
                               [weak, id, stars, handler = std::move(*waiting)] {
                                   // The rating is recorded here, not in leaveFlow itself, so
                                   // lastRating changes only once the scheduled answer has run.
                                   if (auto state = weak.lock()) state->left(id, stars);
                                   if (handler) handler(ReviewErrorCode::NoError);
                               });
    return true;
}

std::optional<int> SandboxReviewPrompt::lastRating() const {
    std::lock_guard lock(state_->mutex);
    return state_->lastRating;
}

// Returns a copy taken under the lock, which callers use after the lock is released.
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
