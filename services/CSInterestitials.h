// Interstitial advertisements: keeps one loaded, shows it at most once per interval and runs
// the caller's closed action on the main thread in a frame after the close.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/RunStatic.h"
#include "platform/ads/AdNetwork.h"
#include "services/detail/AdInbox.h"
#include "services/detail/AdSupport.h"
#include "services/detail/FullScreenBook.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CSInterestitials : public engine::Component {
public:
    /// The live manager, found in the loaded scenes on first use; null when there is none.
    static CSInterestitials* Instance();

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
    /// Forwards to the hub's log function.
    void log(const std::string& msg);

    void awake() override;
    void update() override;
    void onDestroy() override;

    static void reflect(engine::ComponentBuilder<CSInterestitials>& t);

private:
    void handle(services::detail::AdEvent& e);
    void onLoadAnswer(services::detail::AdEvent& e);

    // Outside answers wait here until the frame step takes them on the main thread; handlers
    // hold it weakly, so answers arriving after this manager is gone are dropped.
    services::detail::AdInbox inbox_;
    services::detail::FullScreenBook<platform::InterstitialAd> book_;
    static inline engine::RunStatic<engine::Ref<CSInterestitials>> instance_;
};
