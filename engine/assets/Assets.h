// Assets the scenes refer to by name: textures, sprites, materials, audio clips and meshes.
// They are plain data here; the front-end turns them into pixels and sound.
#pragma once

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

struct Material {
    static constexpr const char* kKind = "material";
    std::string name;
    Color color;
    std::shared_ptr<Texture> mainTexture;
    Vector2 mainTextureOffset;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures; // named properties
    std::map<std::string, Vector2, std::less<>> textureOffsets;
};

struct AudioClip {
    static constexpr const char* kKind = "audio";
    std::string name;
    std::string file;
    double length = 1.0; // seconds
};

struct Mesh {
    static constexpr const char* kKind = "mesh";
    std::string name;
    std::string file;
};

/// Every asset of the project by kind and name; scene files look assets up here.
class AssetDatabase {
public:
    template <class T> void add(std::shared_ptr<T> asset) {
        std::string name = asset->name;
        table(T::kKind)[name] = std::move(asset);
    }
    template <class T> std::shared_ptr<T> find(std::string_view name) const {
        auto k = tables_.find(T::kKind);
        if (k == tables_.end()) return nullptr;
        auto it = k->second.find(name);
        return it == k->second.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    /// Any kind by its kind name (T::kKind), for readers that know the kind only as text.
    std::shared_ptr<void> find(std::string_view kind, std::string_view name) const {
        auto k = tables_.find(kind);
        if (k == tables_.end()) return nullptr;
        auto it = k->second.find(name);
        return it == k->second.end() ? nullptr : it->second;
    }
    /// Made on demand: a scene may name an asset the project does not list (a placeholder).
    template <class T> std::shared_ptr<T> findOrMake(std::string_view name) {
        if (auto a = find<T>(name)) return a;
        auto a = std::make_shared<T>();
        a->name = std::string(name);
        add(a);
        return a;
    }
    void clear() { tables_.clear(); }
    /// Calls `visit(kind, name, asset)` for every asset, by kind then name. The asset is passed
    /// by reference so that visiting does not count as a use (UnusedAssets.h).
    template <class F> void forEach(F visit) const {
        for (const auto& [kind, table] : tables_)
            for (const auto& [name, asset] : table)
                visit(std::string_view(kind), std::string_view(name), asset);
    }

    static AssetDatabase& global();

private:
    using Table = std::map<std::string, std::shared_ptr<void>, std::less<>>;
    Table& table(const char* kind) { return tables_[kind]; }
    std::map<std::string, Table, std::less<>> tables_;
};

} // namespace engine
