// The installed set of outside services, guarded so handlers on other threads read it safely.
#include "platform/Services.h"

#include <mutex>

namespace platform {

namespace {

std::mutex& servicesMutex() {
    static std::mutex m;
    return m;
}

Services& installed() {
    static Services s;
    return s;
}

} // namespace

Services services() {
    std::lock_guard lock(servicesMutex());
    return installed();
}

void setServices(const Services& s) {
    std::lock_guard lock(servicesMutex());
    installed() = s;
}

void clearServices() {
    setServices(Services{});
}

} // namespace platform
