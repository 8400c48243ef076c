// The bridge to the app's native part: call a static method of a native class by class name
// and method name. The call is synchronous, as such bridges are; an unknown class or method
// answers an error the caller can log.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// What the native side gets with every call (the app's current screen).
struct NativeContext {
    std::string activity = "main";
};

struct NativeCallResult {
    bool ok = false;
    std::string error; // why the call failed; empty when ok
};

class NativeBridge {
public:
    virtual ~NativeBridge() = default;

    virtual NativeCallResult callStatic(std::string_view className, std::string_view methodName,
                                        const NativeContext& context) = 0;
};

} // namespace platform
