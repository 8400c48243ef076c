// The local native bridge and its QualityControl class.
#include "platform/sandbox/bridge/SandboxNativeBridge.h"

#include "engine/log/Log.h"

namespace platform {

// Dispatches static calls by class and method name to functions held in a nested map, and logs how
// each call ended. callStatic copies the function out under mutex_, runs it unlocked, then locks
// again to append the record, so a registered function may take the same mutex. The two
// QualityControl functions registered here do that to update the created and started flags, and
// start succeeds only after create.
SandboxNativeBridge::SandboxNativeBridge() {
    registerStatic(kQualityControlClass, "create", [this](const NativeContext&) {
        std::lock_guard lock(mutex_);
        qualityControlCalls_.push_back("create");
        qualityControlCreated_ = true;
        return NativeCallResult{true, {}};
    });
    registerStatic(kQualityControlClass, "start", [this](const NativeContext&) {
        std::lock_guard lock(mutex_);
        // Recorded before the check, so a refused start still shows in qualityControlCalls() while
        // qualityControlStarted_ stays as it was.
        qualityControlCalls_.push_back("start");
        if (!qualityControlCreated_)
            return NativeCallResult{false, "QualityControl.start called before "
                                           "QualityControl.create; call create first"};
        qualityControlStarted_ = true;
        return NativeCallResult{true, {}};
    });
}

NativeCallResult SandboxNativeBridge::callStatic(std::string_view className,
                                                 std::string_view methodName,
                                                 const NativeContext& context) {
    // Stays empty when the lookup fails, which is how the step after the lock tells a found method
    // from an unknown one.
    StaticMethod method;
    NativeCallResult result;
    {
        std::lock_guard lock(mutex_);
        auto cls = classes_.find(className);
        if (cls == classes_.end()) {
            result.error = "no native class '" + std::string(className) + "'";
        } else if (auto m = cls->second.find(methodName); m == cls->second.end()) {
            result.error = "native class '" + std::string(className) + "' has no static method '" +
                           std::string(methodName) + "'";
        } else {
            // A copy, so replacing the entry through registerStatic cannot destroy the function
            // while it runs.
            method = m->second;
        }
    }
    // The method runs without our lock: it may record into this bridge or call it again.
    if (method) result = method(context);
    {
        std::lock_guard lock(mutex_);
        // Appended after the method returns, so a nested call is listed before the call that made
        // it.
        calls_.push_back(
            {std::string(className), std::string(methodName), context.activity, result.ok});
    }
    engine::Log::trace("native bridge: " + std::string(className) + "." + std::string(methodName) +
                       (result.ok ? " ok" : " failed: " + result.error));
    return result;
}

void SandboxNativeBridge::registerStatic(std::string className, std::string methodName,
                                         StaticMethod method) {
    std::lock_guard lock(mutex_);
    classes_[std::move(className)][std::move(methodName)] = std::move(method);
}

bool SandboxNativeBridge::hasClass(std::string_view className) const {
    std::lock_guard lock(mutex_);
    return classes_.find(className) != classes_.end();
}

std::vector<NativeCallRecord> SandboxNativeBridge::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> SandboxNativeBridge::qualityControlCalls() const {
    std::lock_guard lock(mutex_);
    return qualityControlCalls_;
}

bool SandboxNativeBridge::qualityControlStarted() const {
    std::lock_guard lock(mutex_);
    return qualityControlStarted_;
}

} // namespace platform
