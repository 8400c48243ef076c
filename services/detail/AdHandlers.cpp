// Handlers that hand the advertising client's events to a manager's inbox.
#include "services/detail/AdHandlers.h"

namespace services::detail {

namespace {

std::function<void()> post(std::weak_ptr<AdInbox> inbox, AdEventKind kind, std::uint64_t serial,
                           int slot = 0) {
    return [inbox, kind, serial, slot] {
        if (auto box = inbox.lock()) box->push(makeEvent(kind, serial, slot));
    };
}

std::function<void(const platform::AdError&)>
postError(std::weak_ptr<AdInbox> inbox, AdEventKind kind, std::uint64_t serial, int slot = 0) {
    return [inbox, kind, serial, slot](const platform::AdError& error) {
        if (auto box = inbox.lock()) {
            AdEvent e = makeEvent(kind, serial, slot);
            e.error = error;
            box->push(std::move(e));
        }
    };
}

platform::PaidHandler postPaid(std::weak_ptr<AdInbox> inbox, std::uint64_t serial, int slot = 0) {
    return [inbox, serial, slot](const platform::AdValue& value) {
        if (auto box = inbox.lock()) {
            AdEvent e = makeEvent(AdEventKind::Paid, serial, slot);
            e.value = value;
            box->push(std::move(e));
        }
    };
}

} // namespace

platform::FullScreenAdEvents inboxEvents(std::weak_ptr<AdInbox> inbox, std::uint64_t serial) {
    platform::FullScreenAdEvents events;
    events.onOpened = post(inbox, AdEventKind::Opened, serial);
    events.onClosed = post(inbox, AdEventKind::Closed, serial);
    events.onImpression = post(inbox, AdEventKind::Impression, serial);
    events.onClicked = post(inbox, AdEventKind::Clicked, serial);
    events.onFailedToShow = postError(inbox, AdEventKind::FailedToShow, serial);
    events.onPaid = postPaid(inbox, serial);
    return events;
}

platform::BannerEvents inboxBannerEvents(std::weak_ptr<AdInbox> inbox, std::uint64_t serial,
                                         int slot) {
    platform::BannerEvents events;
    events.onLoaded = post(inbox, AdEventKind::Loaded, serial, slot);
    events.onOpened = post(inbox, AdEventKind::Opened, serial, slot);
    events.onClosed = post(inbox, AdEventKind::Closed, serial, slot);
    events.onFailedToLoad = postError(inbox, AdEventKind::FailedToLoad, serial, slot);
    events.onPaid = postPaid(inbox, serial, slot);
    return events;
}

platform::RewardHandler inboxReward(std::weak_ptr<AdInbox> inbox, std::uint64_t serial) {
    return [inbox, serial](const platform::Reward& reward) {
        if (auto box = inbox.lock()) {
            AdEvent e = makeEvent(AdEventKind::Reward, serial);
            e.reward = reward;
            box->push(std::move(e));
        }
    };
}

} // namespace services::detail
