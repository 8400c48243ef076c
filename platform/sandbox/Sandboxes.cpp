// The owner of the sandbox services.
#include "platform/sandbox/Sandboxes.h"

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace platform {

// The scheduler member is already built here, and its mode is set before any sandbox exists, so
// whatever they schedule follows it from the start.
Sandboxes::Sandboxes(SandboxOptions options) {
    scheduler_.setMode(options.mode);
    auto folder =
        options.dataFolder.empty() ? engine::dataDirectory() : std::move(options.dataFolder);
    ads_ = std::make_unique<SandboxAdNetwork>(scheduler_);
    consent_ = std::make_unique<SandboxConsent>(scheduler_);
    analytics_ = std::make_unique<SandboxAnalytics>(scheduler_, std::move(folder),
                                                    std::move(options.wallClock));
    remoteConfig_ = std::make_unique<SandboxRemoteConfig>(scheduler_);
    remoteConfig_->setDocumentPath(options.remoteDocument);
    review_ = std::make_unique<SandboxReviewPrompt>(scheduler_);
    nativeBridge_ = std::make_unique<SandboxNativeBridge>();
}

Sandboxes::~Sandboxes() {
    // No handler may run while the sandboxes it would call are being destroyed.
    scheduler_.shutdown();
    // Cleared only while the installed services are still these, so another set installed later
    // stays in place. The comparison needs the sandbox pointers, which are still held at this
    // point.
    if (platform::services() == services()) clearServices();
}

void Sandboxes::advance(double realSeconds) {
    // In Deterministic mode advance waits for the worker, so a handler calling it would have the
    // worker wait for itself.
    if (scheduler_.onWorkerThread()) {
        engine::Log::error("sandboxes: advance was called from an answer handler on the sandbox "
                           "worker; call it from the main thread once a frame");
        return;
    }
    // Sample the clock first so events logged by this frame's answers carry this frame's time.
    analytics_->sampleClock();
    scheduler_.advance(realSeconds);
}

// Each sandbox keeps its own setting, while personAtScreen() asks only the ads, so the three must
// change together.
void Sandboxes::setPersonAtScreen(bool person) {
    ads_->setPersonAtScreen(person);
    consent_->setPersonAtScreen(person);
    review_->setPersonAtScreen(person);
}

// The parts are fetched one after another; in Background mode an answer may be delivered between
// two of them.
ScreenView Sandboxes::screen() const {
    ScreenView view;
    view.now = scheduler_.now();
    view.personAtScreen = personAtScreen();
    view.banners = ads_->screenBanners();
    view.ads = ads_->screenAds();
    view.consentForms = consent_->screenForms();
    view.reviewFlows = review_->screenFlows();
    return view;
}

// The pointers are matched to Services by position, and stay owned here: they dangle once this
// object is destroyed.
Services Sandboxes::services() {
    return Services{ads_.get(),          consent_.get(), analytics_.get(),
                    remoteConfig_.get(), review_.get(),  nativeBridge_.get()};
}

void Sandboxes::install() {
    setServices(services());
}

} // namespace platform
