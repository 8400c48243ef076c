// What sets one full-screen advertisement format apart in the shared life of its manager: the
// exact log texts and analytics events of its answers, and the few rules where formats differ.
// Each manager fills one table in its own file.
#pragma once

#include "platform/ads/AdTypes.h"

#include <string>

namespace services::detail {

struct FullScreenAdFormat {
    // Words of the manager's own notes about answers it sets aside, e.g. "Interstitial opened
    // event ignored: the advertisement is not being shown."
    const char* name = "";
    const char* noun = "advertisement";
    const char* openedWord = "opened";
    const char* closedWord = "closed";

    // The client's answers as the log and analytics show them; null: no line, no event.
    const char* loadFailed = nullptr; // followed by the error's message
    const char* loadFailedEvent = nullptr;
    const char* loadEmpty[2] = {nullptr, nullptr}; // an answer with neither an ad nor an error
    const char* loadEmptyEvent = nullptr;
    const char* loaded = nullptr;
    const char* opened = nullptr;
    const char* openedEvent = nullptr;
    const char* closed = nullptr;
    const char* impression = nullptr;
    const char* clicked = nullptr;
    const char* clickedEvent = nullptr;
    const char* failedToShow = nullptr; // followed by the error's message
    /// The paid event's line; each format writes the value its own way.
    std::string (*paidLine)(const platform::AdValue& value) = nullptr;
    /// Sent on a paid event on the first-launch day.
    const char* day0Event = nullptr;

    // Where the formats' rules differ.
    /// A load first destroys the held ad (its reference stays until the answer).
    bool destroyHeldBeforeLoad = true;
    /// A load error leaves the held ad held.
    bool keepHeldOnLoadError = false;
    /// Events are attached when the ad loads; otherwise the manager attaches them at show.
    bool attachEventsOnLoad = true;
    /// Only the ad on screen is listened to (its events are attached just before the show).
    bool onlyOnScreenAnswers = false;
    /// Opening sets the hub's AdShowingAtTheMoment and lastAdShownTime; closing clears it.
    bool marksAdShowing = true;
    /// A close begins loading the next ad at once.
    bool loadNextOnClose = true;
};

} // namespace services::detail
