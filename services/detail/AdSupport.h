// Small helpers the advertisement managers share: the hub's log, the advertising client, the
// screen the banners and app-open ads are sized and oriented for, and the texts of values.
#pragma once

#include "engine/runtime/RunStatic.h"
#include "platform/ads/AdNetwork.h"

#include <functional>
#include <string>

namespace services::detail {

/// The screen the advertisements are laid out on. The app sets these from its window; until
/// then the adaptive banner falls back to 320 wide.
struct AdScreen {
    static inline engine::RunStatic<int> width{0};
    static inline engine::RunStatic<platform::ScreenOrientation> orientation{
        platform::ScreenOrientation::Landscape};
};

/// The installed advertising client, or null.
platform::AdNetwork* adNetwork();
/// The hub's log function; nothing when the hub is absent.
void hubLog(const std::string& msg);
/// The paid-event line: "<what> (currency: <code>, value: <value>".
std::string paidText(const std::string& what, const platform::AdValue& value);
/// Runs a caller's stored action once: it is taken out (the slot is empty) before it runs, so an
/// action that hands over the next one keeps that one stored. Empty: nothing runs.
void runStoredAction(std::function<void()>& stored);
/// A reward that grants nothing (no type and no amount) counts as no reward.
bool isEmptyReward(const platform::Reward& reward);

} // namespace services::detail
