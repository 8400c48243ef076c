// Renderers: what the front-end draws for an object, a mesh and a list of materials. The list
// holds shared materials (a change to one shows on every renderer that uses it) until code
// asks for material()/materials(): then the renderer makes its own copy of the material, once,
// and changes made through it show on this renderer only.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/object/Component.h"

#include <memory>
#include <vector>

namespace engine {

template <class T> class ComponentBuilder;

class Renderer : public Component {
public:
    /// The first shared material (null when the list is empty); does not copy.
    std::shared_ptr<Material> sharedMaterial() const;
    /// Puts `m` first in the list (the list gets one entry if it had none); it is shared.
    void setSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> list);

    /// The renderer's own copy of its first material, made on the first call; null (and an
    /// error line) when the list is empty.
    std::shared_ptr<Material> material();
    /// Assigning counts as sharing: the next material() call copies the assigned one.
    void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
    /// Own copies of every material, each made on first touch.
    std::vector<std::shared_ptr<Material>> materials();
    void setMaterials(std::vector<std::shared_ptr<Material>> list) {
        setSharedMaterials(std::move(list));
    }
    /// Whether the object casts shadows from the lights that have them (a room's walls and
    /// ceiling do not, or the ceiling would shade the whole room).
    bool castShadows() const { return castShadows_; }
    void setCastShadows(bool cast) { castShadows_ = cast; }

    /// Whether entry `index` is this renderer's own copy.
    bool ownsMaterial(std::size_t index) const { return index < owned_.size() && owned_[index]; }

protected:
    Renderer() = default;
    /// A copy (a template instantiated) shares the materials; it makes its own on first touch.
    Renderer(const Renderer& o)
        : Component(o), materials_(o.materials_), castShadows_(o.castShadows_) {}

    template <class T> static void reflectRenderer(ComponentBuilder<T>& t) {
        using List = std::vector<std::shared_ptr<Material>>;
        t.template field<List>("materials", &Renderer::materials_);
        t.template field<bool>("castShadows", &Renderer::castShadows_);
    }

private:
    std::shared_ptr<Material> own(std::size_t index);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_; // parallel to materials_, grown on demand
    bool castShadows_ = true;
};

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    static void reflect(ComponentBuilder<MeshRenderer>& t);

private:
    std::shared_ptr<Mesh> mesh_;
};

/// A renderer whose mesh is deformed by bones; headless it is a mesh renderer with its own name
/// (the styled character's body, face, pyjamas and diaper are these).
class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    static void reflect(ComponentBuilder<SkinnedMeshRenderer>& t);

private:
    std::shared_ptr<Mesh> mesh_;
};

} // namespace engine
