// The local native bridge: a registry of native classes and their static methods, with the
// "QualityControl" class registered from the start.
//
// Implements:
// - registerStatic(class, method, function) and callStatic by name, safe from any thread,
// - "QualityControl" with "create" and "start" (start before create answers an error),
// - a record of every call (unknown ones too) and of QualityControl's calls, for tests.
// Leaves out:
// - arguments beyond the context, return values, instance methods and class loading.
#pragma once

#include "platform/bridge/NativeBridge.h"

#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

inline constexpr const char* kQualityControlClass = "QualityControl";

struct NativeCallRecord {
    std::string className;
    std::string methodName;
    std::string activity;
    bool ok = false;
};

class SandboxNativeBridge final : public NativeBridge {
public:
    using StaticMethod = std::function<NativeCallResult(const NativeContext&)>;

    SandboxNativeBridge();

    NativeCallResult callStatic(std::string_view className, std::string_view methodName,
                                const NativeContext& context) override;

    /// Adds (or replaces) a static method of a native class.
    void registerStatic(std::string className, std::string methodName, StaticMethod method);
    bool hasClass(std::string_view className) const;

    std::vector<NativeCallRecord> calls() const;
    /// The methods QualityControl received, in order ("create", "start").
    std::vector<std::string> qualityControlCalls() const;
    bool qualityControlStarted() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::string, StaticMethod, std::less<>>, std::less<>> classes_;
    std::vector<NativeCallRecord> calls_;
    std::vector<std::string> qualityControlCalls_;
    bool qualityControlCreated_ = false;
    bool qualityControlStarted_ = false;
};

} // namespace platform
