// The store review prompt. Its answers arrive on the prompt's thread and are only stored; the
// two timed routines wait for them frame by frame on the main thread.
#include "services/CSGooglePlayReviewManager.h"

#include "platform/Services.h"
#include "services/CSUtility.h"
#include "services/Shared.h"
#include "services/Singleton.h"

#include <mutex>

namespace {

void reviewLog(const std::string& msg) {
    if (auto* hub = CSUtility::Instance()) hub->log(msg);
}

} // namespace

namespace review_detail {

/// One answer of the prompt, filled on its thread and read by a routine on the main thread.
/// (Named, not anonymous: the routines' coroutine frames hold it.)
struct ReviewAnswer {
    services::Shared<bool> done = false;
    std::mutex mutex;
    std::optional<platform::ReviewInfo> info;
    platform::ReviewErrorCode error = platform::ReviewErrorCode::NoError;
};

} // namespace review_detail

using review_detail::ReviewAnswer;

CSGooglePlayReviewManager* CSGooglePlayReviewManager::Instance() {
    return services::findInstance(instance_, true);
}

void CSGooglePlayReviewManager::awake() {
    if (!instance_.get()) Instance();
}

void CSGooglePlayReviewManager::loadData() {
    if (!EnableInAppReview) return;
    reviewLog("inApp Review.LoadDataCallStart");
    startRoutine(loadDataRoutine());
}

engine::Routine CSGooglePlayReviewManager::loadDataRoutine() {
    if (!EnableInAppReview) {
        reviewLog("Cannot Show inApp Review its Disabled.");
        reviewLog("inApp Review.LoadDataCallEnd.");
        co_return;
    }
    _reviewManager = platform::services().review;
    if (!_reviewManager) {
        reviewLog("inAppReviewDialog Error While Loading.: no store review prompt is installed");
        co_return;
    }
    auto answer = std::make_shared<ReviewAnswer>();
    _reviewManager->requestReviewFlow(
        [answer](std::optional<platform::ReviewInfo> info, platform::ReviewErrorCode error) {
            {
                std::lock_guard lock(answer->mutex);
                answer->info = info;
                answer->error = error;
            }
            answer->done = true;
        });
    while (!answer->done)
        co_await engine::NextFrame{};
    std::lock_guard lock(answer->mutex);
    if (answer->error != platform::ReviewErrorCode::NoError || !answer->info) {
        reviewLog(std::string("inAppReviewDialog Error While Loading.: ") +
                  platform::toString(answer->error));
        co_return;
    }
    _playReviewInfo = answer->info;
    reviewLog("inApp Review Result Found.");
    reviewLog("inApp Review.LoadDataCallEnd.");
}

void CSGooglePlayReviewManager::ShowRateUsDialog() {
    if (!EnableInAppReview) {
        reviewLog("Cannot Show inApp Review its Disabled.");
        return;
    }
    if (!_reviewManager || !_playReviewInfo) {
        reviewLog("inAppReviewDialog: Review Manager is Null or _playReviewInfo is Null because "
                  "it has Failed or Shown once.");
        return;
    }
    startRoutine(launchRoutine());
}

engine::Routine CSGooglePlayReviewManager::launchRoutine() {
    if (!EnableInAppReview) {
        reviewLog("Cannot Show inApp Review its Disabled.");
        co_return;
    }
    reviewLog("inAppReviewDialog: Tyring to launch Review Dialog.");
    // Taken now, so a second launch while this one runs is refused.
    platform::ReviewInfo info = *_playReviewInfo;
    _playReviewInfo.reset();
    auto answer = std::make_shared<ReviewAnswer>();
    _reviewManager->launchReviewFlow(info, [answer](platform::ReviewErrorCode error) {
        {
            std::lock_guard lock(answer->mutex);
            answer->error = error;
        }
        answer->done = true;
    });
    while (!answer->done)
        co_await engine::NextFrame{};
    std::lock_guard lock(answer->mutex);
    if (answer->error != platform::ReviewErrorCode::NoError)
        reviewLog(std::string("inAppReviewDialog Error While Showing..: ") +
                  platform::toString(answer->error));
    else
        reviewLog("inAppReviewDialog Showing");
}

void CSGooglePlayReviewManager::reflect(engine::ComponentBuilder<CSGooglePlayReviewManager>& t) {
    CRINDLE_FIELD(t, EnableInAppReview);
    CRINDLE_METHOD(t, loadData);
    CRINDLE_METHOD(t, ShowRateUsDialog);
}
