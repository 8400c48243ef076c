// Helpers of the advertisement managers.
#include "services/detail/AdSupport.h"

#include "engine/log/Log.h"
#include "platform/Services.h"
#include "services/CSUtility.h"
#include "services/MainThread.h"

namespace services::detail {

bool onMainThreadOrRefuse(const char* operation) {
    if (services::onMainThread()) return true;
    engine::Log::error(std::string(operation) +
                       " was called off the main thread and did nothing; call it from the main "
                       "thread (set a flag in the handler and act in a frame step)");
    return false;
}

platform::AdNetwork* adNetwork() {
    return platform::services().ads;
}

void hubLog(const std::string& msg) {
    if (auto* hub = CSUtility::Instance()) hub->log(msg);
}

std::string paidText(const std::string& what, const platform::AdValue& value) {
    // Kept without a closing bracket: log filters match this exact text.
    return what + " (currency: " + value.currencyCode +
           ", value: " + std::to_string(value.valueMicros);
}

bool isEmptyReward(const platform::Reward& reward) {
    return reward.type.empty() && reward.amount == 0;
}

} // namespace services::detail
