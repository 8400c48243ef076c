// The review flow: offering the rating dialog, the dialog's stars and button, and the store
// review prompt prepared at initialisation and launched at most once.
#include "engine/prefs/Preferences.h"
#include "services/EmptyStarModel.h"
#include "services/RateUSManager.h"
#include "tests/services/ServicesFixture.h"

#include <gtest/gtest.h>

namespace services::test {
namespace {

// Builds a splash scene with a rating dialog by hand, then drives it through button clicks and
// simulated time. The hub decides whether to offer the dialog, the dialog's manager turns the
// chosen star into events and a stored "userhasreviewed" value, and a good rating goes on to the
// store prompt. That prompt has to be prepared by initCSUtility and some simulated time before it
// can launch. Tests read results from the sandbox's event list and review counters, the
// preferences and the logs.
class Review : public ServicesFixture {
protected:
    /// The splash scene with the review system on and a rating dialog of five stars.
    CSUtility& loadWithDialog(bool reviewEnabled = true, int reviewLevel = 5) {
        // The level is set on the hub, while the review switch and the dialog are set up through
        // the services object, so both are in place when the scene is handed back to the test.
        return loadSplash(
            [reviewLevel](CSUtility& h) { h.UserReviewLevelNo = reviewLevel; }, ServiceObject{},
            [this, reviewEnabled](engine::GameObject& services) {
                services.getComponent<CSGooglePlayReviewManager>()->EnableInAppReview =
                    reviewEnabled;
                buildDialog(*services.getComponent<CSUtility>());
            });
    }

    void buildDialog(CSUtility& hub) {
        auto& dialog = rt->createObject("RateUsDialog");
        // The dialog starts hidden, so an active dialog in a test means that the hub offered it.
        dialog.setActive(false);
        hub.RateUsDialog = &dialog;
        auto& manager = dialog.addComponent<RateUSManager>();
        auto& notNow = rt->createObject("NotNow", &dialog.transform());
        manager.NotNowBtn = &notNow.addComponent<engine::Button>();
        auto& caption = rt->createObject("Caption", &notNow.transform());
        manager.NotNowButtonTxt = &caption.addComponent<engine::Text>();
        // Star indexes start at 1 while filledStars is filled from position 0, so star 3
        // corresponds to filledStars[2]. The filled images must be added in this order for the
        // count shown to match the star clicked.
        for (int i = 1; i <= 5; ++i) {
            auto& star = rt->createObject("Star" + std::to_string(i), &dialog.transform());
            star.addComponent<engine::Button>();
            auto& model = star.addComponent<EmptyStarModel>();
            model.manager = &manager;
            model.currentIndex = i;
            auto& filled = rt->createObject("Filled" + std::to_string(i), &dialog.transform());
            manager.filledStars.push_back(&filled);
        }
    }

    // The lookup result is dereferenced without a check, so call this after loadWithDialog has
    // built the dialog.
    engine::GameObject& dialog() { return *rt->findByPath("RateUsDialog"); }
    // A failed ASSERT leaves just this helper, not the calling test, so the test carries on and
    // later checks may fail as a consequence.
    void click(const std::string& path) {
        auto* button = rt->findByPath(path)->getComponent<engine::Button>();
        ASSERT_TRUE(button->click()) << path;
    }
    int filledStarsShown() {
        int n = 0;
        for (int i = 1; i <= 5; ++i)
            n += rt->findByPath("RateUsDialog/Filled" + std::to_string(i))->activeSelf();
        return n;
    }
    std::vector<std::string> eventNames() {
        std::vector<std::string> names;
        for (auto& e : sb->analytics().events())
            names.push_back(e.name);
        return names;
    }
};

// ---- The dialog's stars and button -------------------------------------------------------

struct StarCase {
    const char* name;
    std::vector<int> stars; // clicked in this order
    int filledShown;
    std::vector<std::string> events;
    bool promptLaunched;
};

class RatingDialog : public Review, public ::testing::WithParamInterface<StarCase> {};

TEST_P(RatingDialog, StarsThenTheButton) {
    const StarCase& c = GetParam();
    CSUtility& hub = loadWithDialog();
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    runSeconds(3); // analytics ready, store prompt prepared

    // The level must equal the 5 that loadWithDialog sets by default, otherwise the hub refuses to
    // show the dialog.
    hub.ShowRateUsDialog(5);
    ASSERT_TRUE(dialog().activeSelf());
    EXPECT_EQ(rt->findByPath("RateUsDialog/NotNow/Caption")->getComponent<engine::Text>()->text(),
              "Not Now");
    for (int star : c.stars)
        click("RateUsDialog/Star" + std::to_string(star));
    // Checked before the button is pressed, because the filled stars follow the star clicks
    // themselves.
    EXPECT_EQ(filledStarsShown(), c.filledShown);
    click("RateUsDialog/NotNow");
    runSeconds(2);

    EXPECT_FALSE(dialog().activeSelf());
    EXPECT_EQ(eventNames(), c.events);
    // A bad rating is stored just like a good one; closing without a star leaves 0, so the player
    // can be asked again.
    EXPECT_EQ(engine::Preferences::getInt("userhasreviewed"), c.stars.empty() ? 0 : 1);
    EXPECT_EQ(sb->review().flowsShown(), c.promptLaunched ? 1 : 0);
    EXPECT_EQ(logs.contains("inAppReviewDialog Showing"), c.promptLaunched);
}

// The last star clicked decides. Four then two lowers the filled stars from 4 to 2 and yields one
// pair of events ending in "BadRatingGiven", so the earlier four leaves no event behind. Two and
// three stars count as bad and do not launch the store prompt; five counts as good and does.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatingDialog,
    ::testing::Values(
        StarCase{"NoStarClosesWithoutStoring", {}, 0, {}, false},
        StarCase{"ThreeStarsAreABadRating", {3}, 3, {"UserRatedInGame", "BadRatingGiven"}, false},
        StarCase{
            "FiveStarsLaunchTheStorePrompt", {5}, 5, {"UserRatedInGame", "GoodRatingGiven"}, true},
        StarCase{"FourThenTwoCountsTwo", {4, 2}, 2, {"UserRatedInGame", "BadRatingGiven"}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Review, ARatedPlayerIsNeverOfferedTheDialogAgain) {
    CSUtility& hub = loadWithDialog();
    runSeconds(3);
    hub.ShowRateUsDialog(5);
    click("RateUsDialog/Star3");
    click("RateUsDialog/NotNow");
    logs.clear();
    // The level still matches, so the refusal comes from the rating stored by the three-star
    // click.
    hub.ShowRateUsDialog(5);
    EXPECT_FALSE(dialog().activeSelf());
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: Cannot Show Review, Already done by User."));
}

TEST_F(Review, NotNowLeavesTheDialogToBeOfferedAgain) {
    CSUtility& hub = loadWithDialog();
    hub.ShowRateUsDialog(5);
    click("RateUsDialog/NotNow");
    ASSERT_FALSE(dialog().activeSelf());
    hub.ShowRateUsDialog(5);
    EXPECT_TRUE(dialog().activeSelf());
    // Opening again starts from no stars and one click action on the button.
    EXPECT_EQ(filledStarsShown(), 0);
    // Opening the dialog twice must not add a second action to the button, or one click would run
    // the closing step twice.
    EXPECT_EQ(dialog().getComponent<RateUSManager>()->NotNowBtn->onClick().size(), 1u);
}

// ---- Offering the dialog -----------------------------------------------------------------

struct OfferCase {
    const char* name;
    bool reviewEnabled;
    int storedReview;
    int level;
    const char* lastLine;
    bool shown;
};

class OfferDialog : public Review, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferDialog, ChecksInOrder) {
    const OfferCase& c = GetParam();
    // The stored value is written before the scene loads, so it stands for a rating given in an
    // earlier session.
    engine::Preferences::setInt("userhasreviewed", c.storedReview);
    CSUtility& hub = loadWithDialog(c.reviewEnabled, 5);
    hub.ShowRateUsDialog(c.level);
    EXPECT_TRUE(logs.hasLine(std::string("CustomUtilitiesSettings: ") + c.lastLine));
    EXPECT_EQ(dialog().activeSelf(), c.shown);
}

// Each refused row differs from "LevelMatched" in one value, so its log line shows which check
// stopped it: the switch, the stored rating, or level 6 against the configured 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfferDialog,
    ::testing::Values(
        OfferCase{"Disabled", false, 0, 5, "Review System is Disabled.", false},
        OfferCase{"AlreadyRated", true, 1, 5, "Cannot Show Review, Already done by User.", false},
        OfferCase{"OtherLevel", true, 0, 6, "Level Not Matched.Rating Dialog will not be shown.",
                  false},
        OfferCase{"LevelMatched", true, 0, 5, "Level Matched.Trying to Show Rating Dialog", true}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- The store review prompt -------------------------------------------------------------

TEST_F(Review, StorePromptLaunchesOncePerPreparation) {
    CSUtility& hub = loadWithDialog();
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    runSeconds(2);
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: inApp Review Result Found."));
    hub.openReviewDialogByGoogle();
    hub.openReviewDialogByGoogle(); // set twice before the frame step: acts once
    runSeconds(2);
    // The first launch used up the prepared review info, so this later request finds nothing to
    // show and logs the reason. Another prompt would need a new preparation.
    hub.openReviewDialogByGoogle();
    runSeconds(2);
    EXPECT_EQ(sb->review().flowsShown(), 1);
    EXPECT_EQ(logs.count("inAppReviewDialog: Tyring to launch Review Dialog."), 1);
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: inAppReviewDialog: Review Manager is Null "
                             "or _playReviewInfo is Null because it has Failed or Shown once."));
}

TEST_F(Review, PreparationErrorIsLoggedByNameAndNothingCanLaunch) {
    auto settings = sb->review().settings();
    // The error is set before initCSUtility because the review flow is requested during
    // initialisation. With no info obtained, the later launch request ends in the same "Review
    // Manager is Null" line as a prompt that was already used.
    settings.requestError = platform::ReviewErrorCode::ErrorRequestingFlow;
    sb->review().setSettings(settings);
    CSUtility& hub = loadWithDialog();
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    runSeconds(2);
    EXPECT_TRUE(logs.hasLine(
        "CustomUtilitiesSettings: inAppReviewDialog Error While Loading.: ErrorRequestingFlow"));
    hub.openReviewDialogByGoogle();
    runSeconds(2);
    EXPECT_EQ(sb->review().flowsShown(), 0);
    EXPECT_TRUE(logs.contains("Review Manager is Null"));
}

TEST_F(Review, ReviewSystemOffPreparesNothing) {
    CSUtility& hub = loadWithDialog(false);
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    runSeconds(2);
    // With the system off, no request reaches the store at all, and a launch request is answered
    // with the disabled line on the next frame.
    EXPECT_EQ(sb->review().requests(), 0);
    hub.openReviewDialogByGoogle();
    runFrames(1);
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: Cannot Show inApp Review its Disabled."));
}

} // namespace
} // namespace services::test
