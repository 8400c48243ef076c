// One level of a mode: its root object (inactive until chosen) and the player's spawn point.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace engine {
template <class T> class RecordBuilder;
}

struct levelSpown {
    engine::Ref<engine::GameObject> Levelobject;
    engine::Ref<engine::Transform> levelSpownPosition;

    static void reflect(engine::RecordBuilder<levelSpown>& t);
};
