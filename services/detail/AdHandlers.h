// The handlers the managers attach to the advertising client: each only pushes an event record
// into the manager's inbox (through its address, so answers after the manager is gone are dropped).
#pragma once

#include "platform/ads/AdNetwork.h"
#include "services/detail/AdInbox.h"

#include <cstdint>
#include <memory>

namespace services::detail {

/// Every event of a full-screen ad, tagged with the ad's serial.
platform::FullScreenAdEvents inboxEvents(AdInbox::Address inbox, std::uint64_t serial);
/// Every event of a banner view, tagged with the view's serial and the banner's slot.
platform::BannerEvents inboxBannerEvents(AdInbox::Address inbox, std::uint64_t serial, int slot);
/// The reward handler of one show.
platform::RewardHandler inboxReward(AdInbox::Address inbox, std::uint64_t serial);

/// The answer of the load numbered `load`.
template <class Ad>
platform::LoadHandler<Ad> inboxLoadAnswer(AdInbox::Address inbox, std::uint64_t load) {
    return [inbox, load](std::shared_ptr<Ad> ad, std::optional<platform::AdError> error) {
        AdEvent e = makeEvent(AdEventKind::LoadAnswered, load);
        e.error = std::move(error);
        e.ad = std::move(ad);
        inbox.push(std::move(e));
    };
}

} // namespace services::detail
