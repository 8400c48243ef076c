// Small helpers the advertisement managers share: the hub's log, the advertising client, the
// screen the banners and app-open ads are sized and oriented for, and the texts of values.
#pragma once

#include "engine/runtime/RunStatic.h"
#include "platform/ads/AdNetwork.h"

#include <atomic>
#include <string>

namespace services::detail {

/// A manager as handlers on other threads may see it: published by the main thread whenever
/// Instance() finds it, cleared when it is destroyed and at every new run. Only the manager's
/// atomic fields may be touched through it.
template <class T> class PublishedInstance {
public:
    PublishedInstance() {
        engine::detail::registerRunStatic([this] { ptr_.store(nullptr); });
    }
    PublishedInstance(const PublishedInstance&) = delete;
    T* load() const { return ptr_.load(); }
    void store(T* value) { ptr_.store(value); }
    /// Clears it if it still names `self`.
    void clear(T* self) { ptr_.compare_exchange_strong(self, nullptr); }

private:
    std::atomic<T*> ptr_{nullptr};
};

/// The screen the advertisements are laid out on. The app sets these from its window; until
/// then the adaptive banner falls back to 320 wide.
struct AdScreen {
    static inline engine::RunStatic<int> width{0};
    static inline engine::RunStatic<platform::ScreenOrientation> orientation{
        platform::ScreenOrientation::Landscape};
};

/// True on the main thread; elsewhere logs an error naming `operation` and answers false.
/// The managers' state belongs to the main thread: callers on other threads must hand over
/// to a frame step first.
bool onMainThreadOrRefuse(const char* operation);
/// The installed advertising client, or null.
platform::AdNetwork* adNetwork();
/// The hub's log function; nothing when the hub is absent.
void hubLog(const std::string& msg);
/// The paid-event line: "<what> (currency: <code>, value: <value>".
std::string paidText(const std::string& what, const platform::AdValue& value);
/// A reward that grants nothing (no type and no amount) counts as no reward.
bool isEmptyReward(const platform::Reward& reward);

} // namespace services::detail
