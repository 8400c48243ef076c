// Start-up wiring of the sandbox outside services for the app and tests: the local sandboxes
// are made, installed as the game's outside services and pumped once a frame by the runtime.
#pragma once

#include "platform/sandbox/AnswerScheduler.h"

#include <filesystem>

namespace engine {
class Runtime;
}

namespace platform {

class Sandboxes;

/// Makes the sandbox services (remote settings read from `remoteConfig`, analytics written to
/// `dataDir`), installs them and pumps them at the start of every frame of `runtime`. They live
/// until the runtime shuts down (stopped before its objects go). A second call for the same
/// runtime answers the sandboxes already made.
Sandboxes& installSandboxServices(engine::Runtime& runtime,
                                  const std::filesystem::path& remoteConfig,
                                  const std::filesystem::path& dataDir,
                                  DeliveryMode mode = DeliveryMode::Deterministic);

/// The sandboxes installed by installSandboxServices for the current runtime, or null.
Sandboxes* installedSandboxServices();

} // namespace platform
