// Starting a recording of a window session (crindle --record FILE): the file is opened and
// given the session's start (docs/scenarios.md, Recorded sessions), and the runtime is made to
// start from exactly what the file says: the wall clock at a whole second, a seed the file
// names. The sandbox settings the session started with (--sandbox) are written as given.
#pragma once

#include "frontend/Recorder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace app {

/// Call after the project is installed and before the first frame; null with `error` when
/// the file cannot be written.
std::unique_ptr<frontend::Recorder>
startRecording(engine::Runtime& runtime, const std::filesystem::path& file,
               const std::filesystem::path& project, const std::filesystem::path& remoteConfig,
               std::vector<std::string> sandboxLines, std::string& error);

} // namespace app
