// The local consent dialog service and its form.
#include "platform/sandbox/consent/SandboxConsent.h"

#include "engine/log/Log.h"
#include "platform/sandbox/AnswerScheduler.h"

#include <algorithm>
#include <atomic>

namespace platform {

struct SandboxConsent::State {
    explicit State(AnswerScheduler& s) : scheduler(s) {}
    AnswerScheduler& scheduler;
    mutable std::mutex mutex;
    ConsentSettings settings;
    ConsentStatus status = ConsentStatus::Unknown;
    bool formAvailable = false;
    std::optional<ConsentRequest> lastRequest;
    int formsShown = 0;
};

namespace {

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
        if (used_.exchange(true))
            error = ConsentError{ConsentErrorCode::FormAlreadyUsed,
                                 "This consent form has already been shown."};
        else if (s.showError)
            error = s.showError;
        double latency = error ? 0.0 : std::max(0.0, s.answerSeconds);
        std::weak_ptr<SandboxConsent::State> weak = state_;
        state->scheduler.schedule(
            latency, "consent", error ? "form failed to show" : "form dismissed",
            [weak, error, after = s.statusAfterForm, onDismissed = std::move(onDismissed)] {
                if (auto st = weak.lock(); st && !error) {
                    std::lock_guard lock(st->mutex);
                    st->status = after;
                    ++st->formsShown;
                }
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

void SandboxConsent::reset() {
    std::lock_guard lock(state_->mutex);
    state_->status = ConsentStatus::Unknown;
    state_->formAvailable = false;
    state_->lastRequest.reset();
    state_->formsShown = 0;
}

std::optional<ConsentRequest> SandboxConsent::lastRequest() const {
    std::lock_guard lock(state_->mutex);
    return state_->lastRequest;
}

int SandboxConsent::formsShown() const {
    std::lock_guard lock(state_->mutex);
    return state_->formsShown;
}

} // namespace platform
