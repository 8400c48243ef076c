// Start-up wiring of the outside services for the app and tests: the local sandboxes are made,
// installed as the game's outside services and pumped once a frame by the runtime.
#pragma once

#include "platform/sandbox/AnswerScheduler.h"

#include <filesystem>

namespace engine {
class Runtime;
}
namespace platform {
class Sandboxes;
}

/// Makes the sandbox services (remote settings read from `remoteConfig`, analytics written to
/// `dataDir`), installs them and pumps them at the start of every frame of `runtime`, after the
/// service layer's clock sample. They live until the runtime shuts down (stopped before its
/// objects go). A second call for the same runtime answers the sandboxes already made.
platform::Sandboxes&
installSandboxServices(engine::Runtime& runtime, const std::filesystem::path& remoteConfig,
                       const std::filesystem::path& dataDir,
                       platform::DeliveryMode mode = platform::DeliveryMode::Deterministic);

/// The sandboxes installed by installSandboxServices for the current runtime, or null.
platform::Sandboxes* installedSandboxServices();
