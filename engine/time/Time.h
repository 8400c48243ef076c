// Game time, real time and frame steps of the current runtime. Game time follows the time
// scale; real time does not.
#pragma once

#include <cstdint>

namespace engine {

/// Summed frame steps drift by far less than this; comparisons of due times allow for it, or a
/// 2.5 s wait at 60 frames a second could miss its frame.
inline constexpr double kTimeEpsilon = 1e-7;

struct TimeState {
    double time = 0;              // game time since start
    double deltaTime = 0;         // this frame's game step (capped, scaled)
    double unscaledTime = 0;      // capped real steps summed
    double unscaledDeltaTime = 0; // this frame's real step, capped
    double realtime = 0;          // real time since start, uncapped
    double timeScale = 1;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;
    double maximumDeltaTime = 1.0 / 3.0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

/// The game-facing view of the current runtime's clocks (floats, as the game uses them).
class Time {
public:
    static float time();
    /// Inside fixedUpdate this is the fixed step, as usual.
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float timeScale();
    /// Negative values are treated as 0.
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    static float fixedTime();
    static std::uint64_t frameCount();
};

} // namespace engine
