// The sandbox consent service: the update, form loading and showing, and their errors.
#include "platform/sandbox/Sandboxes.h"
#include "tests/platform/TestSupport.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Drives the consent object of a Sandboxes instance on simulated time: a call queues its answer,
// and the test moves the clock with advance until the callback runs. A test first sets the outcome
// it wants through the settings, then goes through update, load and show in that order, because a
// successful update is what publishes the status and form availability. Callbacks write into
// optionals declared in the test, which separates no answer yet from an answer without an error.
class ConsentTest : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    // Members are initialised in declaration order, so the folder has to stay above this line that
    // reads its path.
    Sandboxes sandboxes{SandboxOptions{.dataFolder = folder.path()}};
    SandboxConsent& consent = sandboxes.consent();
};

TEST_F(ConsentTest, UpdateLoadAndShowTheForm) {
    ConsentSettings s;
    s.statusAfterUpdate = ConsentStatus::Required;
    s.formAvailable = true;
    s.answerSeconds = 4;
    consent.setSettings(s);

    // The outer optional tells whether the callback ran, the inner one carries its error; an
    // answered success is therefore a set outer value holding an empty inner one.
    std::optional<std::optional<ConsentError>> updated;
    std::thread::id thread;
    consent.requestInfoUpdate({false}, [&](std::optional<ConsentError> e) {
        updated = e;
        thread = std::this_thread::get_id();
    });
    // Settings only describe the coming answer, so the status and availability keep their old
    // values until the clock moves.
    EXPECT_EQ(consent.status(), ConsentStatus::Unknown);
    EXPECT_FALSE(consent.isFormAvailable());
    sandboxes.advance(1);
    ASSERT_TRUE(updated);
    EXPECT_FALSE(*updated);
    EXPECT_EQ(thread, sandboxes.scheduler().workerThreadId());
    EXPECT_EQ(consent.status(), ConsentStatus::Required);
    EXPECT_TRUE(consent.isFormAvailable());
    ASSERT_TRUE(consent.lastRequest());
    EXPECT_FALSE(consent.lastRequest()->underAgeOfConsent);

    std::shared_ptr<ConsentForm> form;
    consent.loadForm([&](std::shared_ptr<ConsentForm> f, std::optional<ConsentError> e) {
        EXPECT_FALSE(e);
        form = f;
    });
    sandboxes.advance(1);
    ASSERT_TRUE(form);

    std::optional<std::optional<ConsentError>> dismissed;
    form->show([&](std::optional<ConsentError> e) { dismissed = e; });
    // The answer takes 4 s: 3.9 s leaves the form open, and the 0.1 s further down completes it.
    sandboxes.advance(3.9);
    EXPECT_FALSE(dismissed) << "the player is still reading";
    sandboxes.advance(0.1);
    ASSERT_TRUE(dismissed);
    EXPECT_FALSE(*dismissed);
    EXPECT_EQ(consent.status(), ConsentStatus::Obtained);
    EXPECT_EQ(consent.formsShown(), 1);

    // Clearing the first answer makes sure the next check sees the second show's own callback. A
    // form can be shown once, and the refusal needs no simulated time, only an advance of 0 to
    // deliver it.
    dismissed.reset();
    form->show([&](std::optional<ConsentError> e) { dismissed = e; });
    sandboxes.advance(0);
    ASSERT_TRUE(dismissed && *dismissed);
    EXPECT_EQ((*dismissed)->code, ConsentErrorCode::FormAlreadyUsed);
}

TEST_F(ConsentTest, ErrorsAtEachStep) {
    ConsentSettings s;
    s.statusAfterUpdate = ConsentStatus::Required;
    s.updateError = ConsentError{ConsentErrorCode::Network, "offline"};
    consent.setSettings(s);
    std::optional<ConsentError> error;
    consent.requestInfoUpdate({}, [&](std::optional<ConsentError> e) { error = e; });
    sandboxes.advance(1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "offline");
    EXPECT_EQ(consent.status(), ConsentStatus::Unknown) << "a failed update changes nothing";

    // No form available: the load says so.
    std::optional<ConsentError> loadError;
    consent.loadForm([&](auto form, std::optional<ConsentError> e) {
        EXPECT_FALSE(form);
        loadError = e;
    });
    sandboxes.advance(1);
    ASSERT_TRUE(loadError);
    EXPECT_EQ(loadError->code, ConsentErrorCode::NoFormAvailable);

    // A form that fails to show leaves the status alone.
    s = {};
    // The reset above also drops the update error, so this update goes through and the show error
    // is the only failure left.
    s.statusAfterUpdate = ConsentStatus::Required;
    s.formAvailable = true;
    s.showError = ConsentError{ConsentErrorCode::Internal, "cannot draw"};
    consent.setSettings(s);
    // No callback is passed, but the update must still be delivered before the load, or there
    // would be no available form to hand out.
    consent.requestInfoUpdate({}, {});
    sandboxes.advance(1);
    std::shared_ptr<ConsentForm> form;
    consent.loadForm([&](auto f, auto) { form = f; });
    sandboxes.advance(1);
    ASSERT_TRUE(form);
    std::optional<ConsentError> showError;
    form->show([&](std::optional<ConsentError> e) { showError = e; });
    sandboxes.advance(0);
    ASSERT_TRUE(showError);
    EXPECT_EQ(showError->message, "cannot draw");
    // Compare the successful show in the first test, which turns Required into Obtained.
    EXPECT_EQ(consent.status(), ConsentStatus::Required);
}

} // namespace
} // namespace platform
