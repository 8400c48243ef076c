/*
 * Turns the object a little each frame, scaled by the frame's length: a frame of 0.02 s adds 1
 * degree.
 */
#include "presentation/continous_rotation.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/time/Time.h"

void continous_rotation::update() {
    transform().rotate({0, 0, 50 * engine::Time::deltaTime()});
}

void continous_rotation::reflect(engine::ComponentBuilder<continous_rotation>&) {}
