/*
 * Holds what the game asks of the device as plain data in the ApplicationState of the current
 * Runtime, so a Runtime must exist before the state is touched. Setters only record a value;
 * nothing here acts on a device. Width and height are shared between the orientation and screen
 * calls: turning the screen may swap them, and under auto-rotation they decide the orientation
 * reported. Web addresses pass one filter before they are logged and added to the list of opened
 * ones.
 */
#include "engine/runtime/Application.h"

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

#include <string>
#include <utility>

namespace engine {

namespace {
ApplicationState& state() {
    return Runtime::current().application();
}
} // namespace

int Application::targetFrameRate() {
    return state().targetFrameRate;
}
void Application::setTargetFrameRate(int fps) {
    state().targetFrameRate = fps;
}
SleepTimeout Application::sleepTimeout() {
    return state().sleepTimeout;
}
void Application::setSleepTimeout(SleepTimeout timeout) {
    state().sleepTimeout = timeout;
}
ScreenOrientation Application::orientation() {
    // An auto-rotating 1280x720 screen gives LandscapeLeft, and so does a square one, since only a
    // strictly taller screen counts as portrait.
    const ApplicationState& s = state();
    // A device left to turn by itself reports the way it is held.
    if (s.orientation == ScreenOrientation::AutoRotation)
        return s.screenHeight > s.screenWidth ? ScreenOrientation::Portrait
                                              : ScreenOrientation::LandscapeLeft;
    return s.orientation;
}
void Application::setOrientation(ScreenOrientation orientation) {
    ApplicationState& s = state();
    s.orientation = orientation;
    // Portrait on 1280x720 swaps to 720x1280. A square screen is neither wide nor tall, and
    // AutoRotation is neither portrait nor landscape, so both keep their size.
    bool wide = s.screenWidth > s.screenHeight, tall = s.screenHeight > s.screenWidth;
    if ((isPortrait(orientation) && wide) || (isLandscape(orientation) && tall))
        std::swap(s.screenWidth, s.screenHeight);
}
int Application::screenWidth() {
    return state().screenWidth;
}
int Application::screenHeight() {
    return state().screenHeight;
}
void Application::setScreenSize(int width, int height) {
    // Both sides are tested before either is written, so a refused size leaves the former one
    // whole.
    if (width < 1 || height < 1) {
        Log::error("Refused the screen size " + std::to_string(width) + "x" +
                   std::to_string(height) + ": both sides must be at least 1 pixel");
        return;
    }
    state().screenWidth = width;
    state().screenHeight = height;
}
NetworkReachability Application::internetReachability() {
    return state().reachability;
}
void Application::setInternetReachability(NetworkReachability reachability) {
    state().reachability = reachability;
}

bool Application::isOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    // Read as unsigned so that bytes from 0x80 up do not turn negative and fall under the
    // control-character test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    return true;
}

bool Application::openURL(std::string_view url) {
    if (url.empty()) {
        Log::trace("openURL: the address is empty; nothing opened");
        return false;
    }
    if (!isOpenableUrl(url)) {
        // At most 200 bytes are quoted, which bounds the log line whatever the caller passes.
        Log::error("Refused to open the address '" + std::string(url.substr(0, 200)) +
                   "': only http and https addresses without spaces or quotes are opened");
        return false;
    }
    state().openedUrls.emplace_back(url);
    Log::info("Opening " + std::string(url));
    return true;
}

} // namespace engine
