// Footprints that guide the player through a level: pair by pair (left, right) they light up
// for 0.35 seconds of game time each, in walking order, round and round while the object is
// active.
#pragma once

#include "engine/assets/Material.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

class footprints_blinking : public engine::Component {
public:
    /// In walking order, left-right pairs: even index left, odd index right.
    std::vector<engine::Ref<engine::MeshRenderer>> footprints;
    /// [0] plain, [1] lit.
    std::vector<std::shared_ptr<engine::Material>> matLeft;
    std::vector<std::shared_ptr<engine::Material>> matRight;

    void onEnable() override;
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<footprints_blinking>& t);

private:
    engine::Routine blink();

    static constexpr std::size_t kNoPair = static_cast<std::size_t>(-1);
    std::size_t litPair_ = kNoPair; // the pair lit now, its left footprint's index
};
