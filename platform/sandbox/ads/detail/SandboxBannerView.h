// The sandbox's banner view: a load answers loaded (then paid) or failed; a click opens and
// later closes the banner's page. Events hold the view weakly.
#pragma once

#include "platform/ads/AdNetwork.h"
#include "platform/sandbox/ads/detail/AdNetworkCore.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace platform::detail {

class SandboxBannerView final : public BannerView,
                                public std::enable_shared_from_this<SandboxBannerView> {
public:
    SandboxBannerView(std::weak_ptr<AdNetworkCore> core, std::string unitId, AdSize size,
                      AdPosition position);
    ~SandboxBannerView() override;

    const std::string& unitId() const override { return unitId_; }
    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }
    void load(const AdRequest& request) override;
    void show() override { visible_.store(true); }
    void hide() override { visible_.store(false); }
    bool isVisible() const override { return visible_.load(); }
    void destroy() override;
    bool isDestroyed() const override { return destroyed_.load(); }
    void setEvents(BannerEvents events) override;
    void clearEvents() override;

    bool isLoaded() const { return loaded_.load(); }
    ScreenId screenId() const { return screenId_; }
    /// A person clicks the banner: it opens the advertiser's page and comes back (opened, then
    /// closed). False when it is not loaded and visible.
    bool personClicks();

private:
    using Fire = void (*)(SandboxBannerView&, const AdError&, const AdValue&);
    void post(double at, const char* event, Fire fire, AdError error = {}, AdValue value = {});
    static void fireLoaded(SandboxBannerView& view, const AdError&, const AdValue&);
    static void fireFailed(SandboxBannerView& view, const AdError& error, const AdValue&);
    static void fireOpened(SandboxBannerView& view, const AdError&, const AdValue&);
    static void fireClosed(SandboxBannerView& view, const AdError&, const AdValue&);
    static void firePaid(SandboxBannerView& view, const AdError&, const AdValue& value);

    const std::weak_ptr<AdNetworkCore> core_;
    const std::string unitId_;
    const AdSize size_;
    const AdPosition position_;
    const ScreenId screenId_;
    std::atomic<bool> visible_{true};
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};

    mutable std::mutex mutex_;
    BannerEvents events_;
};

} // namespace platform::detail
