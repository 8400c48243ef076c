// The sandbox services' installation and per-frame pump.
#include "services/ServiceStartup.h"

#include "engine/runtime/Runtime.h"
#include "platform/sandbox/Sandboxes.h"
#include "services/MainThread.h"
#include "services/ServiceClock.h"

#include <memory>

namespace {

struct Installed {
    engine::Runtime* runtime = nullptr;
    platform::Sandboxes* sandboxes = nullptr;
};

Installed& installed() {
    static Installed i;
    return i;
}

} // namespace

platform::Sandboxes& installSandboxServices(engine::Runtime& runtime,
                                            const std::filesystem::path& remoteConfig,
                                            const std::filesystem::path& dataDir,
                                            platform::DeliveryMode mode) {
    if (installed().runtime == &runtime && installed().sandboxes) return *installed().sandboxes;
    services::noteMainThread();

    platform::SandboxOptions options;
    options.dataFolder = dataDir;
    options.wallClock = [&runtime] { return runtime.clock().utcNow(); };
    options.mode = mode;
    options.remoteDocument = remoteConfig;
    // Owned by the runtime's hooks: the frame hook pumps them, the shutdown hook destroys them
    // (worker stopped, services uninstalled) before the runtime's objects go.
    auto holder = std::make_shared<std::unique_ptr<platform::Sandboxes>>(
        std::make_unique<platform::Sandboxes>(std::move(options)));
    platform::Sandboxes& sandboxes = **holder;
    sandboxes.install();
    installed() = {&runtime, &sandboxes};

    runtime.addFrameHook(engine::FramePhase::Begin, [holder, &runtime] {
        // Sample first: handlers running in this pump read the frame's time.
        services::sampleClock();
        if (*holder) (*holder)->advance(runtime.time().unscaledDeltaTime);
    });
    runtime.addShutdownHook([holder, &runtime] {
        if (installed().runtime == &runtime) installed() = {};
        holder->reset();
    });
    return sandboxes;
}

platform::Sandboxes* installedSandboxServices() {
    auto* current = engine::Runtime::currentOrNull();
    return current && installed().runtime == current ? installed().sandboxes : nullptr;
}
