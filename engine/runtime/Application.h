// What the game asks of the device: frame rate, screen sleep, orientation, network
// reachability, and opening a web address. Headless runs record the requests; the front-end
// carries them out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SleepTimeout { SystemSetting, NeverSleep };
enum class ScreenOrientation { AutoRotation, Portrait, LandscapeLeft, LandscapeRight };
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

struct ApplicationState {
    int targetFrameRate = -1; // -1: the platform's default
    SleepTimeout sleepTimeout = SleepTimeout::SystemSetting;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> openedUrls; // what openURL accepted, in order
};

class Application {
public:
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static SleepTimeout sleepTimeout();
    static void setSleepTimeout(SleepTimeout timeout);
    static ScreenOrientation orientation();
    static void setOrientation(ScreenOrientation orientation);
    static NetworkReachability internetReachability();
    /// Tests and scenario files switch the network off and on.
    static void setInternetReachability(NetworkReachability reachability);
    /// Opens an http or https address in the player's browser. Anything else (another scheme,
    /// spaces or control characters) is refused with an error line; nothing goes through a
    /// shell. Returns whether the address was accepted.
    static bool openURL(std::string_view url);
    /// Whether `url` is an address openURL accepts.
    static bool isOpenableUrl(std::string_view url);
};

} // namespace engine
