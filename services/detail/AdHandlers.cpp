// Handlers that hand the advertising client's events to a manager's inbox.
#include "services/detail/AdHandlers.h"

namespace services::detail {

namespace {

// Everything is captured by value, so the handler can run on a client thread long after this call
// returns; push drops the event once the inbox's owner is gone.
std::function<void()> post(AdInbox::Address inbox, AdEventKind kind, std::uint64_t serial,
                           int slot = 0) {
    return [inbox, kind, serial, slot] { inbox.push(makeEvent(kind, serial, slot)); };
}

std::function<void(const platform::AdError&)> postError(AdInbox::Address inbox, AdEventKind kind,
                                                        std::uint64_t serial, int slot = 0) {
    return [inbox, kind, serial, slot](const platform::AdError& error) {
        AdEvent e = makeEvent(kind, serial, slot);
        // Copied into the record, since the frame step reads it after the client's call, and its
        // reference, have ended.
        e.error = error;
        inbox.push(std::move(e));
    };
}

platform::PaidHandler postPaid(AdInbox::Address inbox, std::uint64_t serial, int slot = 0) {
    return [inbox, serial, slot](const platform::AdValue& value) {
        AdEvent e = makeEvent(AdEventKind::Paid, serial, slot);
        e.value = value;
        inbox.push(std::move(e));
    };
}

} // namespace

// The serial is fixed when the events are attached: ad 3 keeps sending 3 after ad 4 is held, which
// is how takeAnswer tells a late event from a current one.
platform::FullScreenAdEvents inboxEvents(AdInbox::Address inbox, std::uint64_t serial) {
    platform::FullScreenAdEvents events;
    events.onOpened = post(inbox, AdEventKind::Opened, serial);
    events.onClosed = post(inbox, AdEventKind::Closed, serial);
    events.onImpression = post(inbox, AdEventKind::Impression, serial);
    events.onClicked = post(inbox, AdEventKind::Clicked, serial);
    events.onFailedToShow = postError(inbox, AdEventKind::FailedToShow, serial);
    events.onPaid = postPaid(inbox, serial);
    return events;
}

// The slot travels with each event because both banners can share one inbox; small is 0, big is 1.
platform::BannerEvents inboxBannerEvents(AdInbox::Address inbox, std::uint64_t serial, int slot) {
    platform::BannerEvents events;
    events.onLoaded = post(inbox, AdEventKind::Loaded, serial, slot);
    events.onOpened = post(inbox, AdEventKind::Opened, serial, slot);
    events.onClosed = post(inbox, AdEventKind::Closed, serial, slot);
    events.onFailedToLoad = postError(inbox, AdEventKind::FailedToLoad, serial, slot);
    events.onPaid = postPaid(inbox, serial, slot);
    return events;
}

// Nothing is granted here: the manager's frame step drops an empty reward, and one arriving after
// the ad closed unless that close still waits.
platform::RewardHandler inboxReward(AdInbox::Address inbox, std::uint64_t serial) {
    return [inbox, serial](const platform::Reward& reward) {
        AdEvent e = makeEvent(AdEventKind::Reward, serial);
        e.reward = reward;
        inbox.push(std::move(e));
    };
}

} // namespace services::detail
