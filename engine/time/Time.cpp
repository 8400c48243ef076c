/*
 * Gives game code float views of the clocks, which the current runtime keeps as doubles. Each call
 * looks up that runtime's state afresh, so nothing is cached here. The two setters filter their
 * input before it reaches the shared state.
 */
#include "engine/time/Time.h"

#include "engine/runtime/Runtime.h"

namespace engine {

namespace {
TimeState& state() {
    return Runtime::current().time();
}
} // namespace

float Time::time() {
    return static_cast<float>(state().time);
}
float Time::deltaTime() {
    auto& s = state();
    return static_cast<float>(s.inFixedStep ? s.fixedDeltaTime : s.deltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(state().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(state().unscaledDeltaTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(state().realtime);
}
float Time::timeScale() {
    return static_cast<float>(state().timeScale);
}
void Time::setTimeScale(float scale) {
    // Written so that NaN, which fails the comparison, also becomes 0.
    state().timeScale = scale > 0 ? scale : 0;
}
float Time::fixedDeltaTime() {
    return static_cast<float>(state().fixedDeltaTime);
}
void Time::setFixedDeltaTime(float step) {
    // Zero, negative and NaN steps are ignored, leaving the previous step in force.
    if (step > 0) state().fixedDeltaTime = step;
}
float Time::fixedTime() {
    return static_cast<float>(state().fixedTime);
}
std::uint64_t Time::frameCount() {
    return state().frameCount;
}

} // namespace engine
