// The sandbox store review prompt: request, launch, errors and spent tokens.
#include "engine/log/Log.h"
#include "platform/sandbox/Sandboxes.h"
#include "tests/platform/TestSupport.h"

#include <gtest/gtest.h>
#include <utility>

namespace platform {
namespace {

// Exercises the store review prompt as a two-step exchange on simulated time: a request yields a
// review info, and a launch spends it. The fixture wraps each step so that a test gets the
// callback's answer as a return value, after advancing the clock by the time that step needs.
// Failures are injected through the settings, and the counters show which steps really took place.
// A last test checks the error names apart from the fixture.
class ReviewTest : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    Sandboxes sandboxes{SandboxOptions{.dataFolder = folder.path()}};
    SandboxReviewPrompt& review = sandboxes.review();

    // Advances by exactly the configured latency, so the answer must be due by then. On failure
    // the info is empty and the code says why; a missing answer fails the expectation and reads as
    // a request error.
    std::pair<std::optional<ReviewInfo>, ReviewErrorCode> request() {
        std::optional<std::pair<std::optional<ReviewInfo>, ReviewErrorCode>> answer;
        review.requestReviewFlow([&](auto info, ReviewErrorCode e) { answer.emplace(info, e); });
        sandboxes.advance(review.settings().requestLatency);
        EXPECT_TRUE(answer);
        return answer.value_or(std::pair{std::nullopt, ReviewErrorCode::ErrorRequestingFlow});
    }
    // An empty return means the flow was still open after the wait. The callback writes to a
    // local, so use this only when the answer falls within the wait; the refusals tested here need
    // 0 s.
    std::optional<ReviewErrorCode> launch(const ReviewInfo& info, double wait) {
        std::optional<ReviewErrorCode> answer;
        review.launchReviewFlow(info, [&](ReviewErrorCode e) { answer = e; });
        sandboxes.advance(wait);
        return answer;
    }
};

TEST_F(ReviewTest, RequestThenLaunchOncePerToken) {
    engine::LogCapture log;
    auto [info, error] = request();
    ASSERT_TRUE(info);
    EXPECT_EQ(error, ReviewErrorCode::NoError);
    // Calls the prompt directly because the answer must outlive two separate advances: it is
    // absent after 0.5 s and there after 1 s.
    std::optional<ReviewErrorCode> launched;
    review.launchReviewFlow(*info, [&](ReviewErrorCode e) { launched = e; });
    sandboxes.advance(0.5);
    EXPECT_FALSE(launched) << "the player is still in the flow";
    sandboxes.advance(0.5);
    EXPECT_EQ(launched, ReviewErrorCode::NoError);
    EXPECT_EQ(review.flowsShown(), 1);

    // The first launch spent this info, so the second is refused at once and the count of shown
    // flows stays at 1.
    EXPECT_EQ(launch(*info, 0), ReviewErrorCode::ErrorLaunchingFlow);
    EXPECT_TRUE(log.contains("review: launchReviewFlow with a review info that was never handed"));
    EXPECT_EQ(review.flowsShown(), 1);
}

TEST_F(ReviewTest, ConfiguredErrorsAnswerByCode) {
    ReviewSettings s;
    s.requestError = ReviewErrorCode::StoreNotInstalled;
    review.setSettings(s);
    auto [none, error] = request();
    EXPECT_FALSE(none);
    EXPECT_STREQ(toString(error), "StoreNotInstalled");

    // The request error has to be cleared first, or there would be no info to launch with.
    s.requestError = ReviewErrorCode::NoError;
    s.launchError = ReviewErrorCode::NoActiveNetwork;
    review.setSettings(s);
    auto [info, ok] = request();
    ASSERT_TRUE(info);
    EXPECT_EQ(launch(*info, 0), ReviewErrorCode::NoActiveNetwork);
    EXPECT_EQ(review.flowsShown(), 0);
    // The failed request counts as well as the good one, whereas a launch that fails shows no
    // flow.
    EXPECT_EQ(review.requests(), 2);
}

// The codes are logged by name: the names are part of the log lines integrators read.
TEST(ReviewErrorCode, EachCodeHasItsOwnNameBothWays) {
    const std::pair<ReviewErrorCode, const char*> names[] = {
        {ReviewErrorCode::NoError, "NoError"},
        {ReviewErrorCode::StoreNotInstalled, "StoreNotInstalled"},
        {ReviewErrorCode::StoreNotFound, "StoreNotFound"},
        {ReviewErrorCode::NoActiveNetwork, "NoActiveNetwork"},
        {ReviewErrorCode::ErrorRequestingFlow, "ErrorRequestingFlow"},
        {ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
    };
    for (auto [code, name] : names) {
        EXPECT_STREQ(toString(code), name);
        // Converting back returns an optional, so an unknown name comes out empty instead of as
        // some error code.
        EXPECT_EQ(reviewErrorCodeFromString(name), code) << name;
    }
    EXPECT_FALSE(reviewErrorCodeFromString("Nope"));
    EXPECT_FALSE(reviewErrorCodeFromString("noerror")) << "names are matched exactly";
}

} // namespace
} // namespace platform
