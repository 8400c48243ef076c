/*
 * Turns shared materials into private ones on first access: own() replaces an entry with its
 * instance() and marks it in owned_, so later calls return that same copy. The setters put shared
 * materials back and drop the marks, so the next access copies again.
 */
#include "engine/render/Renderer.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_.front() = std::move(m);
    // Only entry 0 becomes shared again: flags {true, true} turn into {false, true}, and entry 1
    // keeps its copy.
    if (!owned_.empty()) owned_.front() = false;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    owned_.clear();
}

std::shared_ptr<Material> Renderer::own(std::size_t index) {
    // Missing flags mean shared, so they are filled with false before indexing; `index` must be
    // below materials_.size().
    if (owned_.size() < materials_.size()) owned_.resize(materials_.size(), false);
    // A null entry stays null and unmarked.
    if (!owned_[index] && materials_[index]) {
        materials_[index] = materials_[index]->instance();
        owned_[index] = true;
    }
    return materials_[index];
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) {
        Log::error(describe() + ": the renderer has no material to copy; give it one in "
                                "\"materials\" or with setSharedMaterial");
        return nullptr;
    }
    return own(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i)
        own(i);
    return materials_;
}

void MeshRenderer::reflect(ComponentBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh_);
    reflectRenderer(t);
}

void SkinnedMeshRenderer::reflect(ComponentBuilder<SkinnedMeshRenderer>& t) {
    t.field("mesh", &SkinnedMeshRenderer::mesh_);
    reflectRenderer(t);
}

} // namespace engine
