// The local consent dialog service: answers the information update with a configured status
// and form availability, loads a form and "shows" it, the player answering after a while.
//
// Implements:
// - requestInfoUpdate (status and form availability set when the answer arrives; an update
//   error leaves both as they were), the last request's under-age tag for tests,
// - loadForm (an error, NoFormAvailable when none is available, or a form),
// - ConsentForm::show (the player answers after answerSeconds: the status becomes
//   statusAfterForm; a show error; a second show answers FormAlreadyUsed),
// - latencies for each answer,
// - with a person at the screen: the form waits on screen for their answer (given or refused).
// Leaves out:
// - regions, debug geographies, privacy-option forms and stored consent across runs.
#pragma once

#include "platform/consent/ConsentService.h"
#include "platform/sandbox/SandboxScreen.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class AnswerScheduler;

struct ConsentSettings {
    ConsentStatus statusAfterUpdate = ConsentStatus::NotRequired;
    bool formAvailable = false;
    ConsentStatus statusAfterForm = ConsentStatus::Obtained;
    std::optional<ConsentError> updateError;
    std::optional<ConsentError> loadError;
    std::optional<ConsentError> showError;
    double updateLatency = 0.3;
    double loadLatency = 0.3;
    double answerSeconds = 1.0; // from show to the player's answer
};

class SandboxConsent final : public ConsentService {
public:
    explicit SandboxConsent(AnswerScheduler& scheduler);
    ~SandboxConsent() override;

    void requestInfoUpdate(const ConsentRequest& request, ConsentHandler onUpdated) override;
    ConsentStatus status() const override;
    bool isFormAvailable() const override;
    void loadForm(ConsentFormHandler onLoaded) override;

    ConsentSettings settings() const;
    void setSettings(const ConsentSettings& settings);
    /// Back to the state of a fresh start: status Unknown, no form.
    void reset();

    std::optional<ConsentRequest> lastRequest() const;
    int formsShown() const;

    // A person at the screen (SandboxScreen.h).
    /// From now on, forms shown wait for the person's answer. Switching it off answers the
    /// forms still waiting (consent given).
    void setPersonAtScreen(bool person);
    bool personAtScreen() const;
    /// Forms shown and not answered yet, in the order they were shown.
    std::vector<ScreenConsentForm> screenForms() const;
    /// The person gives or refuses consent on a form waiting for them: the form is dismissed
    /// (on the worker) and the status becomes the one after the form. False when no such form
    /// waits.
    bool answerForm(ScreenId id, bool consentGiven);
    /// The person's last answer on a form; none until one answered.
    std::optional<bool> consentGiven() const;

    struct State; // shared with the forms handed out

private:
    std::shared_ptr<State> state_;
};

} // namespace platform
