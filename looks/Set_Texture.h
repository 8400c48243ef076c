// A button's texture swap: puts one texture on a material as its main texture and its glow.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/object/Component.h"
#include "engine/registry/RegistryFwd.h"

#include <memory>

class Set_Texture : public engine::Component {
public:
    std::shared_ptr<engine::Material> _mat;
    std::shared_ptr<engine::Texture> _tex;

    /// `_tex` becomes the main texture and the "_EmissionMap" of `_mat`.
    void SetTexture();

    static void reflect(engine::ComponentBuilder<Set_Texture>& t);
};
