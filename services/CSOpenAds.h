// App-open advertisements: one at start-up while the start-up scene shows (guarding the switch
// to the main menu with a maximum wait), and again when the player returns to the app.
#pragma once

#include "engine/registry/RegistryFwd.h"
#include "engine/routine/Routine.h"
#include "engine/time/WallClock.h"
#include "platform/ads/AdNetwork.h"
#include "services/detail/FullScreenAdManager.h"

#include <memory>
#include <optional>
#include <string>

class CSOpenAds : public services::detail::FullScreenAdManager<CSOpenAds, platform::AppOpenAd> {
public:
    CSOpenAds();

    std::shared_ptr<platform::AppOpenAd> Openad;
    /// Between the presented and the dismissed event.
    bool isShowingOpenAd = false;
    /// The frame step hides the backdrop.
    bool OpenAdDismissed = false;
    /// Ad unit identifier of the last load.
    std::string _OpenAdID;
    /// Remote "SDKMultipleOpenAds": reload after a dismissal and show on return to the app.
    bool ShowMultipleOpenAds = true;
    /// When the held advertisement was loaded (UTC).
    engine::WallClock::TimePoint loadTime;
    /// The start-up advertisement has been scheduled.
    bool openAdIsShownOnceOnStart = false;
    /// Remote "SDKmaxWaitToShowOpenAd": longest wait on the start-up scene, seconds.
    float maxWaitToShowOpenAd = 7;
    engine::RoutineHandle AdWaitCoroutine;
    /// Must be true for showing on return to the app.
    bool showOpenAds3rdPartyDependancy = true;
    /// Set by the remote settings; starts the start-up flow.
    bool CallFromFirebase_StartOpenAdFuntionality = false;
    bool flg_LoadOpenAd = false;
    bool flg_showOpenAd = false;
    bool flg_stopSceneWaitCoroutines = false;

    /// Called by the hub with true whenever the app gains focus.
    void checkForOpenAdsOnStateChanged(bool focus);
    void LoadOpenAds();
    void showOpenAds();
    /// An advertisement is held and was loaded less than 4 hours ago.
    bool IsOpenAdAvailable();
    /// More than 30 seconds since the last full-screen advertisement.
    bool shouldShowOpenAdOnAppStateChanged();
    void startSceneWaitCoroutine();
    void stopSceneWaitCoroutines();
    void update() override;

    static void reflect(engine::ComponentBuilder<CSOpenAds>& t);

private:
    std::shared_ptr<platform::AppOpenAd>& heldAd() override { return Openad; }
    void loadNext() override { LoadOpenAds(); }
    void takeLoadAnswer(std::shared_ptr<platform::AppOpenAd> ad,
                        const std::optional<platform::AdError>& error) override;
    void afterOpened() override { isShowingOpenAd = true; }
    void afterClosed(const std::shared_ptr<platform::AppOpenAd>& shown) override;
    void afterFailedToShow(const std::shared_ptr<platform::AppOpenAd>& shown) override;

    void loadMainMenu();
    void setBackdrop(bool active);
    void startUpStep();
    bool onStartUpScene();
    engine::Routine maxWaitRoutine();
    engine::Routine showAfterDelay();

    // The start-up flow asks for the main menu once, whichever of its ends comes first.
    bool mainMenuRequested_ = false;
};
