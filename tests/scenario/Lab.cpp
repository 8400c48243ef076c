/*
 * Builds two small scenes and runs scenario text against them, with the Gadget component writing
 * what reaches it to the log for scripts to check. runLab registers the types, parses the text
 * and, if that succeeds, runs it with labOptions. Those options add the scenes as loaders, so
 * objects are built only when a script loads one. Registration has to come before parsing, because
 * component, field and method names are checked at that stage. Script calls go through the names
 * listed in reflect and act on the Gadget's own fields.
 */
#include "Lab.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/registry/EngineTypes.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenario/Context.h"
#include "scenario/Runner.h"

#include <cstdio>

using engine::Log;

namespace test {

namespace {

// %g drops trailing zeros, so 10.0 and 2.5 give "10 2.5". With six significant digits a number
// takes at most 13 characters, well within the buffer.
std::string at(const engine::PointerEventData& d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g %g", d.position.x, d.position.y);
    return buf;
}

std::string frame() {
    return std::to_string(engine::Time::frameCount());
}

/// Logs "tick N" every second of game time.
class Clock : public engine::Component {
public:
    void start() override { startRoutine(run()); }

private:
    // Waits before it logs, so tick 1 comes one second after the start, not at once. The loop has
    // no end of its own.
    engine::Routine run() {
        for (int n = 1;; ++n) {
            co_await engine::WaitSeconds{1};
            Log::info("tick " + std::to_string(n));
        }
    }
};

void buildLab(engine::Runtime& rt) {
    engine::GameObject& root = rt.createObject("Lab");
    engine::GameObject& gadget = rt.createObject("Gadget", &root.transform());
    gadget.addComponent<Gadget>();
    rt.createObject("Handle", &gadget.transform()); // drags on it go to the Gadget above
    rt.createObject("Clock", &root.transform()).addComponent<Clock>();

    engine::GameObject& panel = rt.createObject("Panel", &root.transform());
    rt.createObject("Label", &panel.transform()).addComponent<engine::Text>().setText("hello");
    panel.setActive(false);

    auto& play = rt.createObject("Play", &root.transform()).addComponent<engine::Button>();
    play.onClick().addListener([] { Log::info("play clicked"); });
    auto& locked = rt.createObject("Locked", &root.transform()).addComponent<engine::Button>();
    locked.setInteractable(false);
    // A click that got through the lock would show up as this line.
    locked.onClick().addListener([] { Log::info("locked clicked"); });
    rt.createObject("Plain", &root.transform());
}

} // namespace

void Gadget::Bump() {
    Log::info("bump " + std::to_string(++count));
}
void Gadget::Add(int n) {
    count += n;
}
// With count 3, Blend(2, 0.5) gives 3 + 2 * 0.5 = 4.
float Gadget::Blend(int n, float factor) const {
    return static_cast<float>(count) + static_cast<float>(n) * factor;
}
void Gadget::Scale(float factor) {
    speed *= factor;
}
void Gadget::Say(std::string text) {
    Log::info("say " + text);
}
void Gadget::Aim(engine::GameObject* object) {
    // Null is accepted: it becomes the target and logs "aim nothing".
    target = object;
    Log::info("aim " + (object ? object->path() : std::string("nothing")));
}

void Gadget::start() {
    // The wall clock and the random source show up in the log, so determinism covers them.
    Log::info("gadget start at " +
              engine::WallClock::formatUtc(gameObject().runtime().clock().utcNow()) + " pick " +
              std::to_string(engine::Random::range(0, 1000000)));
}

void Gadget::update() {
    for (const char* key : {"space", "a"}) {
        // Down and up are tested apart, down first, so a key reported as both in one frame logs
        // both in that order.
        if (engine::Input::getKeyDown(key))
            Log::info(std::string(key) + " down in frame " + frame());
        if (engine::Input::getKeyUp(key)) Log::info(std::string(key) + " up in frame " + frame());
    }
    if (float h = engine::Input::getAxis("Horizontal"); h != 0)
        Log::info("horizontal " + std::to_string(h) + " in frame " + frame());
}

void Gadget::onTriggerEnter(engine::GameObject& other) {
    Log::info("enter " + other.path());
}
void Gadget::onTriggerExit(engine::GameObject& other) {
    Log::info("exit " + other.path());
}
void Gadget::onCollisionEnter(engine::GameObject& other) {
    Log::info("hit " + other.path());
}
void Gadget::onApplicationFocus(bool focused) {
    Log::info(focused ? "focus on" : "focus off");
}
void Gadget::onApplicationPause(bool paused) {
    Log::info(paused ? "paused" : "resumed");
}
void Gadget::onBeginDrag(const engine::PointerEventData& d) {
    Log::info("drag begin " + at(d) + " in frame " + frame());
}
void Gadget::onDrag(const engine::PointerEventData& d) {
    Log::info("drag to " + at(d));
}
void Gadget::onEndDrag(const engine::PointerEventData& d) {
    Log::info("drag end " + at(d) + " in frame " + frame());
}

// Scripts know a member only if it is listed here, under its C++ name: without the count line,
// Gadget.count would be refused as an unknown field.
void Gadget::reflect(engine::ComponentBuilder<Gadget>& t) {
    CRINDLE_FIELD(t, count);
    CRINDLE_FIELD(t, speed);
    CRINDLE_FIELD(t, label);
    CRINDLE_FIELD(t, flag);
    CRINDLE_FIELD(t, offset);
    CRINDLE_FIELD(t, target);
    CRINDLE_METHOD(t, Bump);
    CRINDLE_METHOD(t, Add);
    CRINDLE_METHOD(t, Scale);
    CRINDLE_METHOD(t, Say);
    CRINDLE_METHOD(t, Aim);
    CRINDLE_METHOD(t, Blend);
}

void registerLabTypes() {
    engine::registerEngineTypes(engine::Registry::global());
    CRINDLE_COMPONENT(engine::Registry::global(), Gadget);
}

scenario::RunOptions labOptions() {
    scenario::RunOptions options;
    options.setup = [](scenario::Context& ctx) {
        engine::Runtime& rt = ctx.runtime();
        // The loader is kept and runs on a later load, so it refers to the runtime, whose scene
        // list holds it, and not to ctx.
        rt.scenes().addScene({"Lab", [&rt](engine::Scene&) {
                                  buildLab(rt);
                                  return true;
                              }});
        rt.scenes().addScene({"Yard", [&rt](engine::Scene&) {
                                  rt.createObject("Yard").addComponent<Gadget>();
                                  return true;
                              }});
    };
    return options;
}

scenario::Outcome runLab(std::string_view text, const std::string& file) {
    registerLabTypes();
    std::string error;
    auto script = scenario::parseScript(text, file, error);
    // The error already holds file and line, so a message reads "refused: lab.scenario:3: unknown
    // command 'flop'".
    if (!script) return scenario::Outcome::fail("refused: " + error);
    return scenario::runScript(*script, labOptions());
}

} // namespace test
