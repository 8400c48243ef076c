// The state the sandbox ad network shares with the ads it hands out. Ads hold it weakly, so an
// ad that outlives the sandboxes refuses to act instead of touching freed memory.
#pragma once

#include "platform/sandbox/AnswerScheduler.h"
#include "platform/sandbox/ads/SandboxAdNetwork.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::detail {

class SandboxBannerView;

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
    void changeOnScreen(int delta) {
        std::lock_guard lock(mutex);
        adsOnScreen += delta;
    }
};

/// "interstitial 'unit-1'"
std::string describeAd(AdFormat format, const std::string& unitId);

} // namespace platform::detail
