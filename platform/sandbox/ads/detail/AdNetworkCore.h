// The state the sandbox ad network shares with the ads it hands out. Ads hold it weakly, so an
// ad that outlives the sandboxes refuses to act instead of touching freed memory.
#pragma once

#include "platform/sandbox/AnswerScheduler.h"
#include "platform/sandbox/SandboxScreen.h"
#include "platform/sandbox/ads/SandboxAdNetwork.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::detail {

class SandboxBannerView;
class FullScreenLogic;

struct AdNetworkCore {
    explicit AdNetworkCore(AnswerScheduler& s) : scheduler(s) {}

    AnswerScheduler& scheduler;

    mutable std::mutex mutex;
    std::map<AdFormat, AdFormatSettings> settings;
    double initLatency = 0.5;
    bool failLoadsBeforeInit = true;
    bool initialized = false;
    int initializeCalls = 0;
    RequestConfiguration configuration;
    std::vector<AdLoadRecord> loads;
    std::vector<AdShowRecord> shows;
    std::vector<std::weak_ptr<SandboxBannerView>> banners;
    int adsOnScreen = 0;
    /// A person at the screen decides what happens to the ads shown from now on.
    bool personAtScreen = false;
    ScreenId nextScreenId = 1;
    /// Full-screen ads that were shown, for the screen's view (pruned as they go).
    std::vector<std::weak_ptr<FullScreenLogic>> shown;

    AdFormatSettings settingsFor(AdFormat format) const {
        std::lock_guard lock(mutex);
        auto it = settings.find(format);
        return it == settings.end() ? AdFormatSettings{} : it->second;
    }
    void record(AdLoadRecord load) {
        std::lock_guard lock(mutex);
        loads.push_back(std::move(load));
    }
    void record(AdShowRecord show) {
        std::lock_guard lock(mutex);
        shows.push_back(std::move(show));
    }
    ScreenId newScreenId() {
        std::lock_guard lock(mutex);
        return nextScreenId++;
    }
    bool personDecides() const {
        std::lock_guard lock(mutex);
        return personAtScreen;
    }
    void addShown(std::weak_ptr<FullScreenLogic> ad) {
        std::lock_guard lock(mutex);
        std::erase_if(shown, [](auto& w) { return w.expired(); });
        shown.push_back(std::move(ad));
    }
    void changeOnScreen(int delta) {
        std::lock_guard lock(mutex);
        adsOnScreen += delta;
    }
};

/// "interstitial 'unit-1'"
std::string describeAd(AdFormat format, const std::string& unitId);

} // namespace platform::detail
