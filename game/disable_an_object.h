// The same as Disable_Obj, kept as its own type because scene data names both.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class disable_an_object : public engine::Component {
public:
    float wait = 0;

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<disable_an_object>& t);

private:
    engine::Routine hideLater();
};
