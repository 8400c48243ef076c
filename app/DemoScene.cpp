#include "app/DemoScene.h"

#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Runtime.h"

#include <string>

namespace app {

namespace {

/// Counts the runs of the demo in the store: "demo_runs" goes up by one each start.
class DemoRunCounter : public engine::Component {
public:
    void start() override {
        int runs = engine::Preferences::getInt("demo_runs") + 1;
        engine::Preferences::setInt("demo_runs", runs);
        engine::Preferences::save();
        engine::Log::info("Crindle demo run " + std::to_string(runs));
    }
};

/// Logs "tick N" every second of game time, or "real tick N" every second of real time.
class DemoTicker : public engine::Component {
public:
    bool realTime = false;

    void start() override { startRoutine(tick()); }

private:
    engine::Routine tick() {
        for (int n = 1;; ++n) {
            if (realTime)
                co_await engine::WaitRealSeconds{1};
            else
                co_await engine::WaitSeconds{1};
            engine::Log::info((realTime ? "real tick " : "tick ") + std::to_string(n));
        }
    }
};

} // namespace

int addDemoScene(engine::Runtime& runtime) {
    return runtime.scenes().addScene(
        {"Demo", [&runtime](engine::Scene&) {
             engine::GameObject& root = runtime.createObject("Demo");
             runtime.createObject("RunCounter", &root.transform()).addComponent<DemoRunCounter>();
             runtime.createObject("GameClock", &root.transform()).addComponent<DemoTicker>();
             runtime.createObject("RealClock", &root.transform())
                 .addComponent<DemoTicker>()
                 .realTime = true;
             return true;
         }});
}

} // namespace app
