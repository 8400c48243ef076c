// Interstitial advertisements: keeps one loaded, shows it at most once per interval and runs
// the caller's closed action on the main thread in a frame after the close.
#pragma once

#include "engine/registry/RegistryFwd.h"
#include "platform/ads/AdNetwork.h"
#include "services/detail/FullScreenAdManager.h"

#include <functional>
#include <memory>

class CSInterestitials
    : public services::detail::FullScreenAdManager<CSInterestitials, platform::InterstitialAd> {
public:
    CSInterestitials();

    std::shared_ptr<platform::InterstitialAd> interstitial;
    platform::AdRequest Interrequest;
    /// The caller's closed action; kept until it has run.
    std::function<void()> InterAdClosedCallBack;
    /// Set when a close arrives with an action stored; the frame step runs the action.
    bool CallInterAdClosedEvent = false;

    /// Shows the held interstitial if the client is ready and the interval has passed; true
    /// when the show call was made. A non-empty action replaces the stored closed action.
    bool ShowInterestitial(std::function<void()> InterestitialAdClosedEvent);
    /// Begins loading a new interstitial (the held one is destroyed first).
    void loadInterestitials();

    void update() override;

    static void reflect(engine::ComponentBuilder<CSInterestitials>& t);

private:
    std::shared_ptr<platform::InterstitialAd>& heldAd() override { return interstitial; }
    void loadNext() override { loadInterestitials(); }
    void afterClosed(const std::shared_ptr<platform::InterstitialAd>& shown) override;
};
