#include "player/camerarotate.h"

#include "engine/input/Input.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"

namespace {
constexpr float kDegreesPerSecond = 90;
}

// Four separate turns: A and D together cancel, A with a rightward pointer move turns at twice
// the rate. Positive is clockwise seen from above.
void camerarotate::update() {
    using engine::Input;
    float step = kDegreesPerSecond * static_cast<float>(gameObject().runtime().time().deltaTime);
    if (Input::getKey("A")) transform().rotate({0, step, 0});
    if (Input::getKey("D")) transform().rotate({0, -step, 0});
    float pointer = Input::getAxis("Mouse X");
    if (pointer > 0) transform().rotate({0, step, 0});
    if (pointer < 0) transform().rotate({0, -step, 0});
}

void camerarotate::reflect(engine::ComponentBuilder<camerarotate>& /*t*/) {}
