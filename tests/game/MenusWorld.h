// The game's test world for the screens' tests: scene 0 loaded, and real time run in frames of
// 5 ms, so waits of 25 ms and ticks of 0.1 s land close to where they fall due.
#pragma once

#include "tests/game/GameWorld.h"

#include <string>

namespace menutest {

struct MenusWorld : test::GameWorld {
    engine::HeadlessDriver fine{rt, 0.005};

    MenusWorld() { rt.scenes().loadSceneNow(0); }

    std::string scene() { return rt.scenes().activeSceneName(); }
    void seconds(double s) { fine.runSeconds(s); }
    void frames(long n) { fine.runFrames(n); }
};

} // namespace menutest
