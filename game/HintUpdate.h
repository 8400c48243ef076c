// A hint marker along a level: when it becomes active the hint driver adds its hint.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class HintUpdate : public engine::Component {
public:
    int hintIndex = 0; // index into LevelObject.hints

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<HintUpdate>& t);
};
