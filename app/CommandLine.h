// The crindle command line:
//     crindle [--headless] [--frames N] [--step SECONDS] [--data-dir DIR]
//             [--screenshot FILE] [--fps] [--uncapped] [--size WxH]
//             [--remote-config FILE] [--project FILE] [--trace] [--record FILE]
//     crindle run [--trace] [--project FILE] [--step SECONDS] [--commands] [--check]
//                 [--window [--size WxH]] FILE...
#pragma once

#include "app/AppSettings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    enum class Mode { Game, Run, Help } mode = Mode::Game;
    AppSettings settings;
    /// --frames was given.
    bool framesGiven = false;
    /// `run`: the scenario files, and --commands (list the commands instead).
    std::vector<std::filesystem::path> files;
    bool listCommands = false;
    /// `run --check`: only check the files.
    bool checkOnly = false;
    /// `run --window`: show each frame in a window while the files run.
    bool window = false;
    /// Set when the command line is refused.
    std::string error;
};

CommandLine parseCommandLine(int argc, const char* const* argv);
const char* usageText();

} // namespace app
