// The hand-over of outside advertising answers to the main thread: handlers on the client's
// threads push an event record; the owning manager's frame step drains them in arrival order.
#pragma once

#include "platform/ads/AdTypes.h"
#include "services/detail/Inbox.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services::detail {

enum class AdEventKind {
    LoadAnswered, // a load handler ran (ad and error both optional)
    Opened,       // full-screen content shown / presented; a banner's page opened
    Closed,       // full-screen content dismissed; a banner's page closed
    FailedToShow,
    Impression,
    Clicked,
    Paid,
    Reward,
    Loaded,       // a banner view loaded
    FailedToLoad, // a banner view failed to load
};

/// One outside answer. `serial` names the ad (or banner view, or load) it belongs to, so the
/// frame step can tell answers for an ad that is gone.
struct AdEvent {
    AdEventKind kind = AdEventKind::LoadAnswered;
    std::uint64_t serial = 0;
    int slot = 0; // which banner (small 0, big 1); unused by the full-screen managers
    std::optional<platform::AdError> error;
    platform::AdValue value;
    std::optional<platform::Reward> reward;
    // The loaded ad, type-erased; only LoadAnswered carries it.
    std::shared_ptr<void> ad;
};

/// An event of `kind` for the ad, view or load numbered `serial`.
inline AdEvent makeEvent(AdEventKind kind, std::uint64_t serial = 0, int slot = 0) {
    AdEvent e;
    e.kind = kind;
    e.serial = serial;
    e.slot = slot;
    return e;
}

/// The advertising managers' inbox.
using AdInbox = Inbox<AdEvent>;

} // namespace services::detail
