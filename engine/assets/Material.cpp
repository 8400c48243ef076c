/*
 * Keeps a material's texture properties in one map of slots, keyed by property name and filled on
 * demand. Setters go through the non-const slot(), which adds a default slot for a new name.
 * Getters go through the const one, which adds nothing, and they give the slot's defaults when the
 * name is absent, so reading a property does not make it show up in propertyNames().
 */
#include "engine/assets/Material.h"

namespace engine {

const Material::TextureSlot* Material::slot(std::string_view property) const {
    auto it = slots_.find(property);
    return it == slots_.end() ? nullptr : &it->second;
}

Material::TextureSlot& Material::slot(std::string_view property) {
    auto it = slots_.find(property);
    // The lookup works on the view itself; a std::string is built just for a new key.
    if (it == slots_.end()) it = slots_.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

std::shared_ptr<Texture> Material::texture(std::string_view property) const {
    const TextureSlot* s = slot(property);
    return s ? s->texture : nullptr;
}

// A null texture still leaves its slot behind, so the property stays listed.
void Material::setTexture(std::string_view property, std::shared_ptr<Texture> t) {
    slot(property).texture = std::move(t);
}

Vector2 Material::textureOffset(std::string_view property) const {
    const TextureSlot* s = slot(property);
    return s ? s->offset : Vector2{0, 0};
}

void Material::setTextureOffset(std::string_view property, Vector2 offset) {
    slot(property).offset = offset;
}

Vector2 Material::textureScale(std::string_view property) const {
    const TextureSlot* s = slot(property);
    return s ? s->scale : Vector2{1, 1};
}

void Material::setTextureScale(std::string_view property, Vector2 scale) {
    slot(property).scale = scale;
}

std::vector<std::string> Material::propertyNames() const {
    std::vector<std::string> out;
    for (auto& entry : slots_)
        out.push_back(entry.first);
    return out;
}

std::shared_ptr<Material> Material::instance() const {
    // The copy gets its own slots but points to the same textures.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

} // namespace engine
