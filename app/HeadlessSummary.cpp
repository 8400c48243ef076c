#include "app/HeadlessSummary.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace app {

std::string formatHeadlessSummary(const HeadlessSummary& s) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", s.gameSeconds);
    std::string out = "headless run: " + std::to_string(s.frames) + " frames, " + time +
                      " s of game time; active scene " +
                      (s.activeScene.empty() ? "none" : "\"" + s.activeScene + "\"") + "\n";
    out += "saved progress: " +
           (s.store.empty() ? std::string("in memory only, nothing was kept") : s.store.string()) +
           "\n";
    // Ten times as long, and at least 3600 frames (a minute at the default step), so the hint
    // is worth taking.
    long longer = s.framesAsked > std::numeric_limits<long>::max() / 10
                      ? s.framesAsked
                      : std::max(10 * s.framesAsked, 3600L);
    out += "run longer: " + s.program + " --headless --frames " + std::to_string(longer) + "\n";
    out += "run the scenarios: " + s.program + " run " +
           (s.scenarios ? s.scenarios->string() : std::string("FILE...")) + "\n";
    return out;
}

} // namespace app
