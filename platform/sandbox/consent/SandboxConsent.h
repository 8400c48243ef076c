// The local consent dialog service: answers the information update with a configured status
// and form availability, loads a form and "shows" it, the player answering after a while.
//
// Implements:
// - requestInfoUpdate (status and form availability set when the answer arrives; an update
//   error leaves both as they were), the last request's under-age tag for tests,
// - loadForm (an error, NoFormAvailable when none is available, or a form),
// - ConsentForm::show (the player answers after answerSeconds: the status becomes
//   statusAfterForm; a show error; a second show answers FormAlreadyUsed),
// - latencies for each answer.
// Leaves out:
// - regions, debug geographies, privacy-option forms and stored consent across runs.
#pragma once

#include "platform/consent/ConsentService.h"

#include <memory>
#include <mutex>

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

    struct State; // shared with the forms handed out

private:
    std::shared_ptr<State> state_;
};

} // namespace platform
