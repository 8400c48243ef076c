// Starting a recording of a window session (crindle --record FILE): the file is opened and
// given the session's start (docs/scenarios.md, Recorded sessions), and the runtime is made to
// start from exactly what the file says: the wall clock at a whole second, a seed the file
// names.
#pragma once

#include "frontend/Recorder.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Runtime;
}

namespace app {

/// Call after the project is installed and before the first frame; null with `error` when
/// the file cannot be written.
std::unique_ptr<frontend::Recorder> startRecording(engine::Runtime& runtime,
                                                   const std::filesystem::path& file,
                                                   const std::filesystem::path& project,
                                                   const std::filesystem::path& remoteConfig,
                                                   std::string& error);

} // namespace app
