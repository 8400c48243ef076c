// The sandbox services' installation and per-frame pump.
#include "platform/sandbox/SandboxServices.h"

#include "engine/runtime/Runtime.h"
#include "platform/sandbox/Sandboxes.h"

#include <memory>

namespace platform {

namespace {

struct Installed {
    engine::Runtime* runtime = nullptr;
    Sandboxes* sandboxes = nullptr;
};

Installed& installed() {
    static Installed i;
    return i;
}

} // namespace

Sandboxes& installSandboxServices(engine::Runtime& runtime,
                                  const std::filesystem::path& remoteConfig,
                                  const std::filesystem::path& dataDir, DeliveryMode mode) {
    if (installed().runtime == &runtime && installed().sandboxes) return *installed().sandboxes;

    SandboxOptions options;
    options.dataFolder = dataDir;
    options.wallClock = [&runtime] { return runtime.clock().utcNow(); };
    options.mode = mode;
    options.remoteDocument = remoteConfig;
    // Owned by the runtime's hooks: the frame hook pumps them, the shutdown hook destroys them
    // (worker stopped, services uninstalled) before the runtime's objects go.
    auto holder = std::make_shared<std::unique_ptr<Sandboxes>>(
        std::make_unique<Sandboxes>(std::move(options)));
    Sandboxes& sandboxes = **holder;
    sandboxes.install();
    installed() = {&runtime, &sandboxes};

    runtime.addFrameHook(engine::FramePhase::Begin, [holder, &runtime] {
        if (*holder) (*holder)->advance(runtime.time().unscaledDeltaTime);
    });
    runtime.addShutdownHook([holder, &runtime] {
        if (installed().runtime == &runtime) installed() = {};
        holder->reset();
    });
    return sandboxes;
}

Sandboxes* installedSandboxServices() {
    auto* current = engine::Runtime::currentOrNull();
    return current && installed().runtime == current ? installed().sandboxes : nullptr;
}

} // namespace platform
