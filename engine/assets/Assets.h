// Assets the scenes refer to by name: textures, sprites, materials, audio clips and meshes.
// They are plain data here; the front-end turns them into pixels and sound.
#pragma once

#include "engine/assets/Material.h"
#include "engine/math/Vector.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Texture {
    static constexpr const char* kKind = "texture";
    std::string name;
    std::string file; // image file inside the content folder, may be empty
    int width = 0, height = 0;
};

struct Sprite {
    static constexpr const char* kKind = "sprite";
    std::string name;
    std::shared_ptr<Texture> texture;
    Vector2 size{100, 100}; // native size in interface units
};

struct AudioClip {
    static constexpr const char* kKind = "audio";
    std::string name;
    std::string file;
    double length = 1.0; // seconds
};

/// Meshes the front-end generates itself, by name; "none" is a mesh read from a file.
enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

/// One piece of a mesh composed in data: a primitive moved, turned (Euler degrees, as transforms
/// take them) and sized in the mesh's own space.
struct MeshPart {
    PrimitiveType primitive = PrimitiveType::Box;
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    Vector3 scale{1, 1, 1};
};

struct Mesh {
    static constexpr const char* kKind = "mesh";
    std::string name;
    std::string file;
    PrimitiveType primitive = PrimitiveType::None;
    /// A composed mesh's pieces, each one of its sub-meshes in order (a renderer's material i
    /// covers piece i); empty for a primitive or a file.
    std::vector<MeshPart> parts;

    /// How many sub-meshes a renderer's materials map to: one per part, else the one.
    std::size_t subMeshCount() const { return parts.empty() ? 1 : parts.size(); }
};

/// The primitive's scene-file name ("box", "sphere", "capsule", "cylinder", "plane", "quad"),
/// and back; an unknown name gives PrimitiveType::None.
const char* primitiveName(PrimitiveType type);
PrimitiveType primitiveNamed(std::string_view name);
/// The shared mesh of a primitive, named as primitiveName says.
std::shared_ptr<Mesh> primitiveMesh(PrimitiveType type);

/// Every asset of the project by kind and name; scene files look assets up here.
class AssetDatabase {
public:
    template <class T> void add(std::shared_ptr<T> asset) {
        std::string name = asset->name;
        table(T::kKind)[name] = std::move(asset);
    }
    template <class T> std::shared_ptr<T> find(std::string_view name) const {
        return std::static_pointer_cast<T>(find(T::kKind, name));
    }
    /// Any kind by its kind name (T::kKind), for readers that know the kind only as text.
    /// Meshes fall back to the primitives ("box", "sphere", ...) when the project lists none of
    /// that name.
    std::shared_ptr<void> find(std::string_view kind, std::string_view name) const;
    /// The asset, or one error line naming what is missing and an empty (null) value that every
    /// user of an asset accepts. The error is logged once per kind and name in a run.
    template <class T> std::shared_ptr<T> get(std::string_view name) const {
        if (auto a = find(T::kKind, name)) return std::static_pointer_cast<T>(a);
        reportMissing(T::kKind, name);
        return nullptr;
    }
    /// Made on demand: a scene may name an asset the project does not list (a placeholder).
    template <class T> std::shared_ptr<T> findOrMake(std::string_view name) {
        if (auto a = find<T>(name)) return a;
        auto a = std::make_shared<T>();
        a->name = std::string(name);
        add(a);
        return a;
    }
    void clear() {
        tables_.clear();
        tags_.clear();
    }
    /// The project's tags; when there are any, scene files may use only these and "Untagged".
    const std::vector<std::string>& tags() const { return tags_; }
    void setTags(std::vector<std::string> tags) { tags_ = std::move(tags); }
    /// A tag scene files may use: "Untagged", any tag when the project lists none, else a
    /// listed one.
    bool knowsTag(std::string_view tag) const;
    /// Calls `visit(kind, name, asset)` for every asset, by kind then name. The asset is passed
    /// by reference so that visiting does not count as a use (UnusedAssets.h).
    template <class F> void forEach(F visit) const {
        for (const auto& [kind, table] : tables_)
            for (const auto& [name, asset] : table)
                visit(std::string_view(kind), std::string_view(name), asset);
    }

    static AssetDatabase& global();

private:
    static void reportMissing(const char* kind, std::string_view name);
    using Table = std::map<std::string, std::shared_ptr<void>, std::less<>>;
    Table& table(const char* kind) { return tables_[kind]; }
    std::map<std::string, Table, std::less<>> tables_;
    std::vector<std::string> tags_;
};

/// The project's assets by name, for game code: Assets::texture("skin2"). A name the project
/// does not list logs one error and gives null.
class Assets {
public:
    static std::shared_ptr<Texture> texture(std::string_view name);
    static std::shared_ptr<Sprite> sprite(std::string_view name);
    /// The shared material: a change shows on every renderer that uses it.
    static std::shared_ptr<Material> material(std::string_view name);
    static std::shared_ptr<AudioClip> audioClip(std::string_view name);
    static std::shared_ptr<Mesh> mesh(std::string_view name);
    /// The clip's length in seconds; 0 (and the error) for a name the project does not list.
    static double clipLength(std::string_view name);
};

} // namespace engine
