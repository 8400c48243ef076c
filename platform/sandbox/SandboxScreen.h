// What the sandboxes put in front of a person at the screen, and the choices that person makes.
//
// With no person there (headless runs, scenario files, tests) the sandboxes decide by
// themselves, as their settings say: the viewer watches or skips, the consent form is answered
// after a while, the review flow is left. A window front-end says a person is there
// (Sandboxes::setPersonAtScreen); from then on the full-screen ads shown, the consent forms and
// the review flows wait on screen until the person's choice, which the front-end hands to the
// entry points of the sandbox (SandboxAdNetwork::closeAd, SandboxConsent::answerForm, ...). The
// answers those choices make are delivered on the sandbox worker, as every other answer.
//
// The view is a copy, safe to take on any thread; the entry points are safe on any thread too
// (the front-end calls them on the main thread, between frames).
#pragma once

#include "platform/ads/AdTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Names one thing on screen for as long as it is there; never reused.
using ScreenId = std::uint64_t;

/// A full-screen ad between its opened event and the person's close.
struct ScreenAd {
    ScreenId id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    /// The format grants a reward when watched to the end.
    bool rewarded = false;
    Reward reward;
    double openedAt = 0; // virtual seconds
    /// The end of the countdown: the reward falls due then; closing earlier is a skip.
    double endsAt = 0;
    bool rewardEarned = false;
    bool clicked = false;
    /// The person's clicks decide (false: the sandbox's viewer setting does; clicks do nothing).
    bool byPerson = false;
};

/// A loaded, visible banner view. Clicks on it reach the sandbox when a person is there.
struct ScreenBanner {
    ScreenId id = 0;
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
};

/// A consent form waiting for the person's answer.
struct ScreenConsentForm {
    ScreenId id = 0;
    bool byPerson = false;
};

/// A store review flow waiting for the person to rate or leave it.
struct ScreenReviewFlow {
    ScreenId id = 0;
    bool byPerson = false;
};

/// Everything on screen at one moment, in drawing order within each kind (the last on top).
struct ScreenView {
    double now = 0; // virtual seconds, for countdowns
    /// A person at the screen decides (banners take clicks only then).
    bool personAtScreen = false;
    std::vector<ScreenBanner> banners;
    std::vector<ScreenAd> ads;
    std::vector<ScreenConsentForm> consentForms;
    std::vector<ScreenReviewFlow> reviewFlows;

    bool empty() const {
        return banners.empty() && ads.empty() && consentForms.empty() && reviewFlows.empty();
    }
};

} // namespace platform
