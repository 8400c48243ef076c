// Shows a slogan sprite picked at random (sized to the sprite), then hides its own object
// after 1.2 seconds of game time.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/ui/Image.h"

#include <memory>
#include <vector>

class Auto_hide : public engine::Component {
public:
    engine::Ref<engine::Image> Slogan; // may be empty
    std::vector<std::shared_ptr<engine::Sprite>> Slogan_sprites;

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<Auto_hide>& t);

private:
    engine::Routine hideLater();
};
