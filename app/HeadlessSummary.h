// The lines a headless run of the game ends with, so a first run without a window tells the
// player what happened and what to try next: frames and game time run, the scene it ended in,
// where progress is kept, and how to run longer or run the scenario files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct HeadlessSummary {
    std::uint64_t frames = 0;
    double gameSeconds = 0;
    std::string activeScene;     // empty: no scene loaded
    std::filesystem::path store; // empty: the store lived in memory only
    std::string program;         // how the player started the game, e.g. "build/app/crindle"
    long framesAsked = 0;        // the --frames of this run
    std::optional<std::filesystem::path> scenarios; // the scenario folder, when there is one
};

/// Four lines, each ending in a newline.
std::string formatHeadlessSummary(const HeadlessSummary& summary);

} // namespace app
