// The one accessor through which the game's service layer reaches the outside services. Any
// pointer may be null (the service is absent); the owner of the services installs them, and
// tests may install their own.
#pragma once

namespace platform {

class AdNetwork;
class ConsentService;
class Analytics;
class RemoteConfig;
class ReviewPrompt;
class NativeBridge;

struct Services {
    AdNetwork* ads = nullptr;
    ConsentService* consent = nullptr;
    Analytics* analytics = nullptr;
    RemoteConfig* remoteConfig = nullptr;
    ReviewPrompt* review = nullptr;
    NativeBridge* nativeBridge = nullptr;

    bool operator==(const Services&) const = default;
};

/// The installed services (a copy; safe from any thread, answer handlers included).
Services services();
/// Installs `installed`; the objects must outlive their installation.
void setServices(const Services& installed);
/// Installs nothing: every pointer null.
void clearServices();

} // namespace platform
