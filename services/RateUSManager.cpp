// The rating dialog's logic.
#include "services/RateUSManager.h"

#include "engine/registry/Registry.h"
#include "services/CSFirebase.h"
#include "services/CSUtility.h"

namespace {
// Runs the rating dialog from opening to answer. A star click stores the count in mIndex and turns
// the button's caption to "Submit"; closing then reads that caption to tell a rating from a
// refusal. The two captions are therefore state as well as text, and a submitted rating goes on to
// analytics and the service hub.
constexpr const char* kNotNow = "Not Now";
constexpr const char* kSubmit = "Submit";
} // namespace

void RateUSManager::onEnable() {
    for (auto& star : filledStars)
        if (auto* s = star.get()) s->setActive(false);
    // Pairs with the removal in onDisable, so reopening the dialog does not stack listeners and
    // run the close twice.
    if (auto* button = NotNowBtn.get()) {
        engine::Ref<RateUSManager> self(this);
        button->onClick().addListener([self] {
            if (auto* dialog = self.get()) dialog->closeButtonPressed();
        });
    }
    if (auto* caption = NotNowButtonTxt.get()) caption->setText(kNotNow);
}

void RateUSManager::onDisable() {
    // This clears the button's whole click list, including listeners added by other code.
    if (auto* button = NotNowBtn.get()) button->onClick().removeAllListeners();
}

void RateUSManager::onRateClicked(int index) {
    mIndex = index;
    // With index 3 and five images, positions 0 to 2 light up and 3 and 4 go dark, so a lower
    // second choice also clears stars.
    for (std::size_t i = 0; i < filledStars.size(); ++i)
        if (auto* s = filledStars[i].get()) s->setActive(static_cast<int>(i) < index);
    if (auto* caption = NotNowButtonTxt.get()) caption->setText(kSubmit);
}

void RateUSManager::closeButtonPressed() {
    gameObject().setActive(false);
    if (auto* parent = parentObj.get()) parent->setActive(false);
    // Without a caption element the chosen stars tell whether a rating was given.
    auto* caption = NotNowButtonTxt.get();
    bool submitted = caption ? caption->text() == kSubmit : mIndex > 0;
    if (!submitted) return;
    CSFirebase::Instance()->logSimpleEvent("UserRatedInGame");
    CSUtility* hub = CSUtility::Instance();
    // The value is 1 for any rating; the star count only picks the branch below, where 4 asks for
    // the review prompt and 3 does not.
    if (hub) hub->setUserReviewValue(1);
    if (mIndex >= 4) {
        if (hub) hub->openReviewDialogByGoogle();
        CSFirebase::Instance()->logSimpleEvent("GoodRatingGiven");
    } else {
        CSFirebase::Instance()->logSimpleEvent("BadRatingGiven");
    }
}

void RateUSManager::reflect(engine::ComponentBuilder<RateUSManager>& t) {
    CRINDLE_FIELD(t, filledStars);
    CRINDLE_FIELD(t, NotNowButtonTxt);
    CRINDLE_FIELD(t, NotNowBtn);
    CRINDLE_FIELD(t, parentObj);
    CRINDLE_FIELD(t, mIndex);
    CRINDLE_METHOD(t, onRateClicked);
    CRINDLE_METHOD(t, closeButtonPressed);
}
