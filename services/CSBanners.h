// Banners: the small banner (standard or full-width adaptive, usually at the top) and the big
// banner (medium rectangle), shown and hidden independently; each show makes a fresh view.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/runtime/RunStatic.h"
#include "platform/ads/AdNetwork.h"
#include "services/detail/AdInbox.h"
#include "services/detail/AdSupport.h"

#include <cstdint>
#include <memory>
#include <string>

class CSBanners : public engine::Component {
public:
    /// The live manager, found in the loaded scenes on first use (its object then survives
    /// scene loads); null when there is none.
    static CSBanners* Instance();

    std::shared_ptr<platform::BannerView> SimplebannerView;
    std::shared_ptr<platform::BannerView> BigBannerView;
    /// A small banner was requested before the advertising client was ready.
    bool bannerCalledBeforeInit = false;
    /// The small banner was hidden after its last show request.
    bool bannerHideCallSent = false;
    bool bigBannerHideCallSent = false;
    platform::AdRequest SimpleBannerRequest;
    platform::AdRequest BigBannerRequest;
    platform::AdSize CurrentSimpleBannerSize = platform::AdSize::standard();
    platform::AdPosition CurrentSimpleBannerPosition = platform::AdPosition::Top;
    platform::AdPosition CurrentBigBannerPosition = platform::AdPosition::BottomLeft;
    /// Remote "SDKisBannerAdaptive": the small banner uses the full-width adaptive size.
    bool isBannerAdaptive = true;

    /// Shows the small banner; override true keeps `adSize` even when adaptive banners are on.
    void ShowBanner(platform::AdSize adSize, platform::AdPosition bannerPosition,
                    bool overRideFirebaseSize);
    void hideBanner();
    /// Shows the big banner (always the medium rectangle).
    void showBigBanner(platform::AdPosition bigBannerPosition);
    void hideBigBanner();
    /// Forwards to the hub's log function.
    void log(const std::string& msg);

    void awake() override;
    void update() override;
    void onDestroy() override;

    static void reflect(engine::ComponentBuilder<CSBanners>& t);

private:
    /// One banner as the shared show, hide and event steps see it: its fields on this manager
    /// and its table of texts.
    struct Banner {
        std::shared_ptr<platform::BannerView>& view;
        bool& hideCallSent;
        platform::AdRequest& request;
        std::uint64_t& serial; // names the view in its events; 0: none
        const struct BannerTexts& texts;
    };
    Banner small();
    Banner big();
    Banner bannerOf(int slot);
    void createView(Banner b, const std::string& unitId, platform::AdSize size,
                    platform::AdPosition position);
    void removeView(Banner b);
    void handle(services::detail::AdEvent& e);
    void destroyView(std::shared_ptr<platform::BannerView>& view);

    // Outside answers wait here until the frame step takes them on the main thread.
    services::detail::AdInbox inbox_;
    std::uint64_t smallSerial_ = 0;
    std::uint64_t bigSerial_ = 0;
    std::uint64_t nextSerial_ = 1;
    static inline engine::RunStatic<engine::Ref<CSBanners>> instance_;
};
