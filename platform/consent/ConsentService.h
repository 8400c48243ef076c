// The consent dialog service as the service layer sees it: a consent information update, the
// consent status, whether a form is available, and loading and showing that form.
// Answers may run on a thread of the service, never inside the call that asked.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

enum class ConsentErrorCode { Internal, Network, NoFormAvailable, FormAlreadyUsed };

struct ConsentError {
    ConsentErrorCode code = ConsentErrorCode::Internal;
    std::string message;
};

struct ConsentRequest {
    bool underAgeOfConsent = false;
};

using ConsentHandler = std::function<void(std::optional<ConsentError> error)>;

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    /// Puts the form in front of the player; `onDismissed` runs when the player has answered
    /// (or with an error). A form can be shown once.
    virtual void show(ConsentHandler onDismissed) = 0;
};

using ConsentFormHandler =
    std::function<void(std::shared_ptr<ConsentForm> form, std::optional<ConsentError> error)>;

class ConsentService {
public:
    virtual ~ConsentService() = default;

    /// Asks whether consent is needed; `onUpdated` runs with no error once status() and
    /// isFormAvailable() hold the answer.
    virtual void requestInfoUpdate(const ConsentRequest& request, ConsentHandler onUpdated) = 0;
    virtual ConsentStatus status() const = 0;
    virtual bool isFormAvailable() const = 0;
    virtual void loadForm(ConsentFormHandler onLoaded) = 0;
};

const char* toString(ConsentStatus status);
const char* toString(ConsentErrorCode code);
std::optional<ConsentStatus> consentStatusFromString(std::string_view text);

} // namespace platform
