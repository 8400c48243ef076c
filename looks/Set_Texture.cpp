/*
 * Writes one texture to two slots of a material; with no material set, SetTexture does nothing.
 */
#include "looks/Set_Texture.h"

#include "engine/registry/Registry.h"

void Set_Texture::SetTexture() {
    if (!_mat) return;
    _mat->setMainTexture(_tex);
    _mat->setTexture(engine::Material::kEmissionMap, _tex);
}

void Set_Texture::reflect(engine::ComponentBuilder<Set_Texture>& t) {
    CRINDLE_FIELD(t, _mat);
    CRINDLE_FIELD(t, _tex);
    CRINDLE_METHOD(t, SetTexture);
}
