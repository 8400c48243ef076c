// The owner of every sandbox service: one worker and virtual clock, the sandboxes, and
// installation as the game's outside services.
//
// Implements:
// - creating and holding the ad network, consent, analytics, remote configuration, review
//   prompt and native bridge sandboxes on one shared worker thread,
// - advance(realSeconds) once a frame on the main thread: samples the wall clock, then delivers
//   the answers that fell due (per delivery mode),
// - the delivery mode and manual delivery (forwarded to the worker),
// - install(): platform::services() answers these sandboxes until they are destroyed,
// - what is on screen and whether a person at the screen decides (SandboxScreen.h).
// Leaves out:
// - any steering syntax: scenario commands call the sandboxes' own setters.
#pragma once

#include "platform/Services.h"
#include "platform/sandbox/AnswerScheduler.h"
#include "platform/sandbox/SandboxScreen.h"
#include "platform/sandbox/ads/SandboxAdNetwork.h"
#include "platform/sandbox/analytics/SandboxAnalytics.h"
#include "platform/sandbox/bridge/SandboxNativeBridge.h"
#include "platform/sandbox/consent/SandboxConsent.h"
#include "platform/sandbox/remoteconfig/SandboxRemoteConfig.h"
#include "platform/sandbox/review/SandboxReviewPrompt.h"

#include <filesystem>
#include <memory>

namespace platform {

struct SandboxOptions {
    /// Where analytics-events.log goes; empty: engine::dataDirectory().
    std::filesystem::path dataFolder{};
    /// UTC "now" for analytics times (e.g. the runtime's wall clock); empty: the system clock.
    /// Read on the main thread only, inside advance().
    SandboxAnalytics::Clock wallClock{};
    DeliveryMode mode = DeliveryMode::Deterministic;
    std::filesystem::path remoteDocument = kDefaultRemoteDocument;
};

class Sandboxes {
public:
    explicit Sandboxes(SandboxOptions options = {});
    /// Stops the worker first (dropping queued answers), then uninstalls itself if installed.
    ~Sandboxes();
    Sandboxes(const Sandboxes&) = delete;
    Sandboxes& operator=(const Sandboxes&) = delete;

    /// Main thread, once a frame, with the frame's unscaled (real) step in seconds.
    void advance(double realSeconds);
    /// Virtual seconds since construction.
    double now() const { return scheduler_.now(); }

    void setDeliveryMode(DeliveryMode mode) { scheduler_.setMode(mode); }
    DeliveryMode deliveryMode() const { return scheduler_.mode(); }
    std::vector<PendingAnswer> pending() const { return scheduler_.pending(); }
    bool deliverNext() { return scheduler_.deliverNext(); }
    bool deliver(AnswerId id) { return scheduler_.deliver(id); }
    std::size_t deliverAll() { return scheduler_.deliverAll(); }

    AnswerScheduler& scheduler() { return scheduler_; }
    SandboxAdNetwork& ads() { return *ads_; }
    SandboxConsent& consent() { return *consent_; }
    SandboxAnalytics& analytics() { return *analytics_; }
    SandboxRemoteConfig& remoteConfig() { return *remoteConfig_; }
    SandboxReviewPrompt& review() { return *review_; }
    SandboxNativeBridge& nativeBridge() { return *nativeBridge_; }

    /// A person at the screen (a window front-end) decides what the ads, consent forms and
    /// review flows shown from now on report; off (the default), the settings decide.
    void setPersonAtScreen(bool person);
    bool personAtScreen() const { return ads_->personAtScreen(); }
    /// What the sandboxes show now, for a front-end to draw (SandboxScreen.h).
    ScreenView screen() const;

    /// Pointers to these sandboxes, as the service layer sees them.
    Services services();
    /// Makes platform::services() answer these sandboxes.
    void install();

private:
    // Declared first, destroyed last: the sandboxes schedule on it until they are gone.
    AnswerScheduler scheduler_;
    std::unique_ptr<SandboxAdNetwork> ads_;
    std::unique_ptr<SandboxConsent> consent_;
    std::unique_ptr<SandboxAnalytics> analytics_;
    std::unique_ptr<SandboxRemoteConfig> remoteConfig_;
    std::unique_ptr<SandboxReviewPrompt> review_;
    std::unique_ptr<SandboxNativeBridge> nativeBridge_;
};

} // namespace platform
