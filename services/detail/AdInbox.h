// The hand-over of outside advertising answers to the main thread: handlers on the client's
// threads push an event record; the owning manager's frame step drains them in arrival order.
#pragma once

#include "platform/ads/AdTypes.h"

#include <algorithm>
#include <atomic>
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
    Loaded,         // a banner view loaded
    FailedToLoad,   // a banner view failed to load
    LoadCall,       // a load was asked for off the main thread
    ShowBannerCall, // a small banner was asked for off the main thread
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
    // The arguments of a ShowBannerCall.
    platform::AdSize size;
    platform::AdPosition position = platform::AdPosition::Top;
    bool overRide = false;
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

/// Many writers (any thread), one reader (the main thread). Lock-free: a pushed list that the
/// reader takes whole and turns around.
class AdInbox {
public:
    AdInbox() = default;
    AdInbox(const AdInbox&) = delete;
    AdInbox& operator=(const AdInbox&) = delete;
    ~AdInbox() { (void)drain(); }

    void push(AdEvent event) {
        Node* n = new Node{std::move(event), head_.load(std::memory_order_relaxed)};
        while (!head_.compare_exchange_weak(n->next, n, std::memory_order_release,
                                            std::memory_order_relaxed)) {
        }
    }

    /// Every event pushed so far, oldest first.
    [[nodiscard]] std::vector<AdEvent> drain() {
        Node* n = head_.exchange(nullptr, std::memory_order_acquire);
        std::vector<AdEvent> out;
        while (n) {
            out.push_back(std::move(n->event));
            Node* next = n->next;
            delete n;
            n = next;
        }
        std::reverse(out.begin(), out.end());
        return out;
    }

private:
    struct Node {
        AdEvent event;
        Node* next;
    };
    std::atomic<Node*> head_{nullptr};
};

} // namespace services::detail
