// A small world for the movement tests: a runtime stepped 50 frames a second (one fixed step a
// frame), every type registered, a floor with its top at y = 0, and a log capture.
#pragma once

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "platform/fpcontroller/FpControllerTypes.h"
#include "player/PlayerTypes.h"

#include <cmath>
#include <string>

namespace test {

inline constexpr double kStep = 0.02;

struct MovementWorld {
    MovementWorld() {
        auto& r = engine::Registry::global();
        engine::registerEngineTypes(r);
        engine::registerPhysicsTypes(r);
        platform::registerFpControllerTypes(r);
        registerPlayerTypes(r);
    }

    engine::GameObject& make(const std::string& name, engine::Vector3 at = {},
                             engine::GameObject* parent = nullptr) {
        auto& o = rt.createObject(name, parent ? &parent->transform() : nullptr);
        o.transform().setPosition(at);
        return o;
    }
    engine::GameObject& floor() {
        auto& f = make("Floor", {0, -0.5f, 0});
        f.addComponent<engine::BoxCollider>().setSize({40, 1, 40});
        return f;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(kStep);
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s / kStep))); }
    int errors() const {
        int n = 0;
        for (auto& r : log.records())
            n += r.level == engine::LogLevel::Error;
        return n;
    }

    engine::Runtime rt;
    engine::LogCapture log;
};

/// An angle in degrees as -180..180, for comparing yaws that the engine reports as 0..360.
inline float signedDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

} // namespace test
