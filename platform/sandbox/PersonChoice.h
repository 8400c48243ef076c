// One choice of the person at the screen on what the sandboxes show (SandboxScreen.h): close or
// click a full-screen ad, click a banner, give or refuse consent, rate the game or leave the
// rating dialog. The one way such a choice is made: the window's clicks on the overlay and the
// scenario's `person` lines both go through answerOnScreen, on the main thread between frames;
// the answers it starts are delivered on the sandbox worker as every other answer.
//
// A choice names what it acts on by what the person sees: the full-screen ad, the consent form
// or the rating dialog on top of the others of its kind (the only one a click can reach), a
// banner by its unit. The window knows the exact thing clicked and passes its id as well.
#pragma once

#include "platform/sandbox/SandboxScreen.h"

#include <string>

namespace platform {

class Sandboxes;

struct PersonChoice {
    enum class Kind {
        CloseAd,       // the close button of a full-screen ad: watched or skipped by the time
        ClickAd,       // the ad itself: the advertiser's page (once per ad)
        ClickBanner,   // a banner, named by unitId
        GiveConsent,   //
        RefuseConsent, //
        Rate,          // the rating dialog submitted with `stars` (1 to 5)
        LeaveReview,   // the rating dialog's "not now"
    };
    Kind kind = Kind::CloseAd;
    /// The thing chosen on; 0: the one on top of its kind (a banner: the last of its unit).
    ScreenId id = 0;
    std::string unitId; // ClickBanner
    int stars = 0;      // Rate

    bool operator==(const PersonChoice&) const = default;
};

/// Makes the choice: true when the sandbox took it (the thing was there, waiting for the
/// person). On success the choice names what it acted on (`id`, and `unitId` for a banner);
/// otherwise `why` says what was missing.
bool answerOnScreen(Sandboxes& sandboxes, PersonChoice& choice, std::string* why = nullptr);

/// The choice in the words of a scenario's `person` line, after "person ": "ad close",
/// "ad click", "banner click <unit>" (the unit as a scenario word), "consent give",
/// "consent refuse", "review 4", "review later".
std::string toString(const PersonChoice& choice);

} // namespace platform
