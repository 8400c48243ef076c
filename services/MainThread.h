// Which thread is the game's main thread, as the service layer needs to know: answer handlers of
// the outside services run elsewhere and must not search scenes or read the runtime's clocks.
#pragma once

namespace services {

/// True on the game's main thread. The first thread that asks is taken as the main thread
/// (the game always reaches the service layer before any outside service can answer).
bool onMainThread();
/// Makes the calling thread the main thread (the app and tests call this at start-up).
void noteMainThread();

} // namespace services
