// The bookkeeping of a full-screen advertisement manager: which load's answer counts, which ad
// is held and which one is on screen, so that late, repeated and out-of-order answers can be
// told from the ones to act on.
#pragma once

#include <cstdint>
#include <memory>

namespace services::detail {

template <class Ad> struct FullScreenBook {
    /// Numbers a new load; its answer counts unless a newer load has answered first.
    std::uint64_t beginLoad() { return latestLoad = nextLoad++; }
    /// A load is out that has not answered.
    bool loadOutstanding() const { return latestLoad != answeredLoad; }
    /// False for an answer that comes after the answer of the same or a newer load.
    bool acceptLoadAnswer(std::uint64_t load) {
        if (load <= answeredLoad) return false;
        answeredLoad = load;
        return true;
    }

    /// Numbers the ad just taken into hold; its events carry the number.
    std::uint64_t hold() { return heldAd = nextAd++; }
    void release() { heldAd = 0; }

    /// The held ad goes on screen: kept alive (not destroyed) until it closes or fails to show,
    /// so that a load started meanwhile cannot swallow its closed event.
    void putOnScreen(const std::shared_ptr<Ad>& ad) {
        onScreen = ad;
        onScreenAd = heldAd;
        opened = false;
        paid = false;
    }
    void offScreen() { onScreen = nullptr; }
    /// The ad numbered `ad` is on screen now.
    bool isOnScreen(std::uint64_t ad) const { return ad != 0 && ad == onScreenAd && onScreen; }
    /// The ad numbered `ad` was the last one put on screen (it may have left it).
    bool wasShown(std::uint64_t ad) const { return ad != 0 && ad == onScreenAd; }
    bool isHeld(std::uint64_t ad) const { return ad != 0 && ad == heldAd; }
    /// `held` may be destroyed: it is not the ad on screen.
    bool mayDestroy(const std::shared_ptr<Ad>& held) const { return held && held != onScreen; }

    std::uint64_t nextLoad = 1, latestLoad = 0, answeredLoad = 0;
    std::uint64_t nextAd = 1, heldAd = 0;
    std::shared_ptr<Ad> onScreen;
    std::uint64_t onScreenAd = 0;
    bool opened = false;        // the ad on screen has sent its opened event
    bool paid = false;          // ... and its paid event
    std::uint64_t closedAd = 0; // the ad whose close waits for the frame step
};

} // namespace services::detail
