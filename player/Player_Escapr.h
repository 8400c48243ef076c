// A diagnostic trigger: logs the tag of whatever enters it. The odd spelling is kept because
// scene data names the type so.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/registry/RegistryFwd.h"

class Player_Escapr : public engine::Component {
public:
    void onTriggerEnter(engine::GameObject& other) override;

    static void reflect(engine::ComponentBuilder<Player_Escapr>& t);
};
