// Start-up wiring of the service layer for the app and tests: which thread is the main thread,
// and the layer's clock sample at the start of every frame. The outside services themselves are
// installed by whoever owns them (the app hands in the sandboxes), after this.
#pragma once

namespace engine {
class Runtime;
}

namespace services {

/// Takes the calling thread as the main thread and samples the layer's clock at the start of
/// every frame of `runtime`. Call it before the outside services are installed and pumped, so
/// that their answers read the frame's time. A second call for the same runtime does nothing.
void startServiceLayer(engine::Runtime& runtime);

} // namespace services
