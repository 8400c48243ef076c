// Helpers of the advertisement managers.
#include "services/detail/AdSupport.h"

#include "platform/Services.h"
#include "services/CSUtility.h"

namespace services::detail {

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

void runStoredAction(std::function<void()>& stored) {
    std::function<void()> action = std::move(stored);
    stored = nullptr;
    if (action) action();
}

bool isEmptyReward(const platform::Reward& reward) {
    return reward.type.empty() && reward.amount == 0;
}

} // namespace services::detail
