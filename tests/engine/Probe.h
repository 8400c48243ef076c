// A component that records the order of its hooks into a shared journal, for lifecycle tests.
#pragma once

#include "engine/runtime/Runtime.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

struct Journal {
    std::vector<std::string> lines;
    std::string joined() const {
        std::string s;
        for (auto& l : lines)
            s += (s.empty() ? "" : " ") + l;
        return s;
    }
    void clear() { lines.clear(); }
};

class Probe : public engine::Component {
public:
    // Set by addProbe before the component exists, so even an at-once awake is recorded.
    static inline Journal* nextJournal = nullptr;
    static inline std::string nextLabel;
    static inline bool nextUpdates = false;

    Journal* journal = nextJournal;
    std::string label = nextLabel;
    bool recordUpdates = nextUpdates;

    void note(const char* hook) {
        if (journal) journal->lines.push_back(label + "." + hook);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void start() override { note("start"); }
    void update() override {
        if (recordUpdates) note("update");
    }
    void lateUpdate() override {
        if (recordUpdates) note("lateUpdate");
    }
    void onDestroy() override { note("onDestroy"); }
};

inline Probe& addProbe(engine::GameObject& o, Journal& j, std::string label, bool updates = false) {
    Probe::nextJournal = &j;
    Probe::nextLabel = std::move(label);
    Probe::nextUpdates = updates;
    return o.addComponent<Probe>();
}

/// Loads a scene built by `build` at once (objects wake together after it returns).
inline engine::Scene& loadBuiltScene(engine::Runtime& rt, std::string name,
                                     std::function<void(engine::Runtime&)> build) {
    int index = rt.scenes().addScene({name, [&rt, build](engine::Scene&) {
                                          build(rt);
                                          return true;
                                      }});
    rt.scenes().loadSceneNow(index);
    return *rt.scenes().activeScene();
}

} // namespace test
