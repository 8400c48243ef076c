// The store review prompt. Its answers arrive on the prompt's thread and are only pushed into the
// inbox; the frame step takes them, and the two timed routines wait for them frame by frame.
#include "services/CSGooglePlayReviewManager.h"

#include "engine/registry/Registry.h"
#include "platform/Services.h"
#include "services/CSUtility.h"
#include "services/Singleton.h"

#include <utility>

namespace {

// Messages go through the hub's log; when there is no hub the text is dropped, so logging works at
// any point in the run.
void reviewLog(const std::string& msg) {
    if (auto* hub = CSUtility::Instance()) hub->log(msg);
}

} // namespace

CSGooglePlayReviewManager* CSGooglePlayReviewManager::Instance() {
    return services::findInstance(instance_, true);
}

void CSGooglePlayReviewManager::awake() {
    if (!instance_.get()) Instance();
}

void CSGooglePlayReviewManager::update() {
    // Each answer goes to the slot of its own stage, so a late Prepared answer cannot end the wait
    // for a launch. If two answers of one stage arrive before the same frame, the later one
    // overwrites the earlier.
    for (Answer& answer : inbox_.drain())
        (answer.stage == Answer::Stage::Prepared ? prepared_ : launched_) = std::move(answer);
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
    // Emptied before the request, so an answer left over from an earlier request cannot end the
    // wait below at once.
    prepared_.reset();
    // The handler holds the inbox's address and not this object, so the prompt's thread never
    // touches the fields that the routines read.
    _reviewManager->requestReviewFlow(
        [inbox = inbox_.address()](std::optional<platform::ReviewInfo> info,
                                   platform::ReviewErrorCode error) {
            inbox.push(Answer{Answer::Stage::Prepared, info, error});
        });
    // Tested once a frame; update() fills the slot, so the wait ends only while this component's
    // frame step runs.
    while (!prepared_)
        co_await engine::NextFrame{};
    Answer answer = *std::exchange(prepared_, std::nullopt);
    // Both parts are needed: NoError with an empty info also ends here, because the launch
    // dereferences the stored info. _playReviewInfo then keeps what it held before.
    if (answer.error != platform::ReviewErrorCode::NoError || !answer.info) {
        reviewLog(std::string("inAppReviewDialog Error While Loading.: ") +
                  platform::toString(answer.error));
        co_return;
    }
    _playReviewInfo = answer.info;
    reviewLog("inApp Review Result Found.");
    reviewLog("inApp Review.LoadDataCallEnd.");
}

void CSGooglePlayReviewManager::ShowRateUsDialog() {
    if (!EnableInAppReview) {
        reviewLog("Cannot Show inApp Review its Disabled.");
        return;
    }
    // _reviewManager is set before the request and _playReviewInfo only after a good answer, so a
    // call made while the preparation is still waiting is refused here unless an earlier info is
    // still held.
    if (!_reviewManager || !_playReviewInfo) {
        reviewLog("inAppReviewDialog: Review Manager is Null or _playReviewInfo is Null because "
                  "it has Failed or Shown once.");
        return;
    }
    startRoutine(launchRoutine());
}

// Relies on the checks in ShowRateUsDialog: the manager pointer and the stored info are
// dereferenced here without another test.
engine::Routine CSGooglePlayReviewManager::launchRoutine() {
    if (!EnableInAppReview) {
        reviewLog("Cannot Show inApp Review its Disabled.");
        co_return;
    }
    reviewLog("inAppReviewDialog: Tyring to launch Review Dialog.");
    // Taken now, so a second launch while this one runs is refused.
    platform::ReviewInfo info = *_playReviewInfo;
    _playReviewInfo.reset();
    launched_.reset();
    _reviewManager->launchReviewFlow(info,
                                     [inbox = inbox_.address()](platform::ReviewErrorCode error) {
                                         // A launch answer carries only an error code, so its info
                                         // stays empty.
                                         inbox.push(Answer{Answer::Stage::Launched, {}, error});
                                     });
    while (!launched_)
        co_await engine::NextFrame{};
    Answer answer = *std::exchange(launched_, std::nullopt);
    // Either result leaves _playReviewInfo empty, so another launch needs a new loadData() first.
    if (answer.error != platform::ReviewErrorCode::NoError)
        reviewLog(std::string("inAppReviewDialog Error While Showing..: ") +
                  platform::toString(answer.error));
    else
        reviewLog("inAppReviewDialog Showing");
}

void CSGooglePlayReviewManager::reflect(engine::ComponentBuilder<CSGooglePlayReviewManager>& t) {
    CRINDLE_FIELD(t, EnableInAppReview);
    CRINDLE_METHOD(t, loadData);
    CRINDLE_METHOD(t, ShowRateUsDialog);
}
