// What the game asks of the device and what it reads back: frame rate, screen sleep, the screen's
// size and orientation, network reachability, and opening a web address. Headless runs record
// the requests and take the device's answers from tests and scenario files; the front-end
// carries the requests out and reports the window's size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SleepTimeout { SystemSetting, NeverSleep };
enum class ScreenOrientation {
    AutoRotation,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight
};
inline bool isPortrait(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}
inline bool isLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

struct ApplicationState {
    int targetFrameRate = -1; // -1: the platform's default
    SleepTimeout sleepTimeout = SleepTimeout::SystemSetting;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    int screenWidth = 1280, screenHeight = 720; // pixels; a landscape phone-sized default
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> openedUrls; // what openURL accepted, in order
};

class Application {
public:
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static SleepTimeout sleepTimeout();
    static void setSleepTimeout(SleepTimeout timeout);
    /// The way the screen is turned; under auto-rotation, the way the screen is held now
    /// (portrait when taller than wide), never AutoRotation itself.
    static ScreenOrientation orientation();
    /// Turning to a portrait orientation makes the screen taller than wide, and to a landscape
    /// one wider than tall, as a device does when it rotates; auto-rotation keeps the size.
    static void setOrientation(ScreenOrientation orientation);
    static int screenWidth();
    static int screenHeight();
    /// The window or device reports its size; sizes below 1 pixel are refused with an error.
    static void setScreenSize(int width, int height);
    static NetworkReachability internetReachability();
    /// Tests and scenario files switch the network off and on.
    static void setInternetReachability(NetworkReachability reachability);
    /// Opens an http or https address in the player's browser. An empty address opens nothing
    /// (a trace line only: a link the scene has not set yet); anything else that is not such an
    /// address (another scheme, spaces, quotes or control characters) is refused with an error
    /// line. Nothing goes through a shell. Returns whether the address was accepted.
    static bool openURL(std::string_view url);
    /// Whether `url` is an address openURL accepts.
    static bool isOpenableUrl(std::string_view url);
};

} // namespace engine
