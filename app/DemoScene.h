// The scene `crindle --headless` runs when there is no project: a stored run counter and two
// clocks, one on game time and one on real time, that log as they tick.
#pragma once

namespace engine {
class Runtime;
}

namespace app {

/// Adds the "Demo" scene to the runtime's scene list and returns its build index.
int addDemoScene(engine::Runtime& runtime);

} // namespace app
