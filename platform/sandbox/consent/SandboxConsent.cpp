// The local consent dialog service and its form.
#include "platform/sandbox/consent/SandboxConsent.h"

#include "engine/log/Log.h"
#include "platform/sandbox/AnswerScheduler.h"
#include "platform/sandbox/WaitingOnScreen.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace platform {

// Keeps the consent status, the settings and the forms on screen in one mutex-guarded block owned
// by SandboxConsent, which loaded forms and scheduled answers reach through weak pointers.
// Requests copy the settings when called and hand their answer to the scheduler. The usual path is
// requestInfoUpdate, then loadForm once that answer has made a form available, then show. A shown
// form is answered by a timer, or through answerForm while a person is at the screen. Handlers run
// with the mutex released, so they can call back into the service.
struct SandboxConsent::State {
    explicit State(AnswerScheduler& s) : scheduler(s) {}
    AnswerScheduler& scheduler;
    mutable std::mutex mutex;
    ConsentSettings settings;
    ConsentStatus status = ConsentStatus::Unknown;
    bool formAvailable = false;
    std::optional<ConsentRequest> lastRequest;
    int formsShown = 0;
    bool personAtScreen = false;
    struct Waiting {
        // Fixed when the form is shown, so later setSettings calls do not change the outcome of a
        // form already on screen.
        ConsentStatus after = ConsentStatus::Obtained;
        ConsentHandler onDismissed; // the person's forms: handed to the answer
    };
    detail::WaitingOnScreen<Waiting> onScreen;
    std::optional<bool> consentGiven;

    /// The form's answer: the status after the form, counted, the form off the screen.
    void answered(ScreenId id, ConsentStatus after, std::optional<bool> given) {
        std::lock_guard lock(mutex);
        status = after;
        ++formsShown;
        // Empty for a timed dismissal, which keeps the last answer given through answerForm.
        if (given) consentGiven = given;
        onScreen.remove(id);
    }
};

namespace {

// One loaded form, good for a single show(). It holds the state weakly, so a caller that keeps the
// form does not keep the service's state alive.
class SandboxConsentForm final : public ConsentForm {
public:
    explicit SandboxConsentForm(std::weak_ptr<SandboxConsent::State> state)
        : state_(std::move(state)) {}

    void show(ConsentHandler onDismissed) override {
        auto state = state_.lock();
        if (!state) {
            engine::Log::error("consent: show() on a consent form that outlived the sandboxes; "
                               "release forms before the sandboxes");
            return;
        }
        ConsentSettings s;
        {
            std::lock_guard lock(state->mutex);
            s = state->settings;
        }
        std::optional<ConsentError> error;
        // exchange marks the form used and reads the old mark in one atomic step, so of two
        // concurrent calls just one gets through. The mark is set even when showError then fails
        // the call: a retry on the same form answers FormAlreadyUsed, not the configured error.
        if (used_.exchange(true))
            error = ConsentError{ConsentErrorCode::FormAlreadyUsed,
                                 "This consent form has already been shown."};
        else if (s.showError)
            error = s.showError;
        ScreenId id = 0;
        if (!error) {
            // On screen until it is answered: by the person when one is there, else after the
            // configured time.
            std::lock_guard lock(state->mutex);
            // Read under the same lock as the add, so setPersonAtScreen(false) either finds this
            // form waiting or has already made it a timed one.
            bool person = state->personAtScreen;
            id = state->onScreen.add(
                person, {s.statusAfterForm, person ? std::move(onDismissed) : nullptr});
            if (person) return;
        }
        double latency = error ? 0.0 : std::max(0.0, s.answerSeconds);
        std::weak_ptr<SandboxConsent::State> weak = state_;
        state->scheduler.schedule(
            latency, "consent", error ? "form failed to show" : "form dismissed",
            [weak, error, id, after = s.statusAfterForm, onDismissed = std::move(onDismissed)] {
                // After an error the form never went on screen, so status and formsShown stay
                // untouched. The handler runs in either case, even when the state is gone.
                if (auto st = weak.lock(); st && !error) st->answered(id, after, std::nullopt);
                if (onDismissed) onDismissed(error);
            });
    }

private:
    std::weak_ptr<SandboxConsent::State> state_;
    std::atomic<bool> used_{false};
};

} // namespace

SandboxConsent::SandboxConsent(AnswerScheduler& scheduler)
    : state_(std::make_shared<State>(scheduler)) {}

SandboxConsent::~SandboxConsent() = default;

void SandboxConsent::requestInfoUpdate(const ConsentRequest& request, ConsentHandler onUpdated) {
    ConsentSettings s;
    {
        std::lock_guard lock(state_->mutex);
        state_->lastRequest = request;
        s = state_->settings;
    }
    std::weak_ptr<State> weak = state_;
    state_->scheduler.schedule(std::max(0.0, s.updateLatency), "consent",
                               s.updateError ? "information update failed" : "information updated",
                               [weak, s, onUpdated = std::move(onUpdated)] {
                                   if (auto st = weak.lock(); st && !s.updateError) {
                                       std::lock_guard lock(st->mutex);
                                       st->status = s.statusAfterUpdate;
                                       st->formAvailable = s.formAvailable;
                                   }
                                   if (onUpdated) onUpdated(s.updateError);
                               });
}

ConsentStatus SandboxConsent::status() const {
    std::lock_guard lock(state_->mutex);
    return state_->status;
}

bool SandboxConsent::isFormAvailable() const {
    std::lock_guard lock(state_->mutex);
    return state_->formAvailable;
}

void SandboxConsent::loadForm(ConsentFormHandler onLoaded) {
    ConsentSettings s;
    bool available;
    {
        std::lock_guard lock(state_->mutex);
        s = state_->settings;
        // This is what the last successful update stored, not settings.formAvailable. With that
        // setting true and the default updateLatency of 0.3, a loadForm made 0.1 seconds after the
        // first requestInfoUpdate still finds no form.
        available = state_->formAvailable;
    }
    std::optional<ConsentError> error = s.loadError;
    if (!error && !available)
        error = ConsentError{ConsentErrorCode::NoFormAvailable, "No consent form is available."};
    std::shared_ptr<ConsentForm> form;
    if (!error) form = std::make_shared<SandboxConsentForm>(state_);
    state_->scheduler.schedule(std::max(0.0, s.loadLatency), "consent",
                               error ? "form failed to load" : "form loaded",
                               [form, error, onLoaded = std::move(onLoaded)] {
                                   if (onLoaded) onLoaded(form, error);
                               });
}

ConsentSettings SandboxConsent::settings() const {
    std::lock_guard lock(state_->mutex);
    return state_->settings;
}

void SandboxConsent::setSettings(const ConsentSettings& settings) {
    std::lock_guard lock(state_->mutex);
    state_->settings = settings;
}

// Clears the results but keeps the settings, the person flag and the forms on screen. Answers
// already scheduled still apply when they run.
void SandboxConsent::reset() {
    std::lock_guard lock(state_->mutex);
    state_->status = ConsentStatus::Unknown;
    state_->formAvailable = false;
    state_->lastRequest.reset();
    state_->formsShown = 0;
    state_->consentGiven.reset();
}

void SandboxConsent::setPersonAtScreen(bool person) {
    std::vector<ScreenId> waiting;
    {
        std::lock_guard lock(state_->mutex);
        state_->personAtScreen = person;
        // Only the ids are collected here: answerForm takes the same non-recursive mutex, so
        // calling it under this lock would deadlock.
        if (!person) waiting = state_->onScreen.waitingForPerson();
    }
    // Forms left waiting when the person goes are answered as the settings say.
    for (ScreenId id : waiting)
        answerForm(id, true);
}

bool SandboxConsent::personAtScreen() const {
    std::lock_guard lock(state_->mutex);
    return state_->personAtScreen;
}

std::vector<ScreenConsentForm> SandboxConsent::screenForms() const {
    std::lock_guard lock(state_->mutex);
    return state_->onScreen.shown<ScreenConsentForm>();
}

// True means the answer was accepted. The status changes, and the form leaves onScreen, when the
// scheduled task runs answered().
bool SandboxConsent::answerForm(ScreenId id, bool consentGiven) {
    std::optional<State::Waiting> form;
    {
        std::lock_guard lock(state_->mutex);
        form = state_->onScreen.choose(id);
    }
    if (!form) return false;
    // The decision is taken either way: the status becomes the one after the form.
    std::string what =
        consentGiven ? "form answered: consent given" : "form answered: consent refused";
    engine::Log::trace("consent: the player " +
                       std::string(consentGiven ? "gave consent" : "refused consent"));
    std::weak_ptr<State> weak = state_;
    state_->scheduler.schedule(0.0, "consent", what,
                               [weak, id, consentGiven, form = std::move(*form)] {
                                   if (auto st = weak.lock())
                                       st->answered(id, form.after, consentGiven);
                                   // A refusal is no error either: the handler gets nullopt and
                                   // has to ask consentGiven() which way the person decided.
                                   if (form.onDismissed) form.onDismissed(std::nullopt);
                               });
    return true;
}

std::optional<bool> SandboxConsent::consentGiven() const {
    std::lock_guard lock(state_->mutex);
    return state_->consentGiven;
}

std::optional<ConsentRequest> SandboxConsent::lastRequest() const {
    std::lock_guard lock(state_->mutex);
    return state_->lastRequest;
}

// Counts forms answered, not forms put up: one still on screen is not included yet, and a failed
// show never is.
int SandboxConsent::formsShown() const {
    std::lock_guard lock(state_->mutex);
    return state_->formsShown;
}

} // namespace platform
