// The project file: the scene list (names with build indices and scene files) and the asset
// lists (textures, sprites, materials, audio clips, meshes) that scene files refer to by name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Runtime;
class AssetDatabase;

struct ProjectScene {
    std::string name;
    std::filesystem::path file; // relative paths are relative to the project file's folder
};

class Project {
public:
    /// Reads a project file; on refusal returns nothing and sets `error` (file, entry, what).
    static std::optional<Project> read(const std::filesystem::path& file, std::string& error);

    /// Puts the assets into `assets` and the scene list into the runtime's scene manager;
    /// each scene entry reads (and caches) its file when first loaded.
    void install(Runtime& runtime, AssetDatabase& assets) const;

    const std::filesystem::path& file() const { return file_; }
    const std::vector<ProjectScene>& scenes() const { return scenes_; }

private:
    std::filesystem::path file_;
    std::vector<ProjectScene> scenes_;
    struct AssetEntry {
        std::string kind, name, file;
        std::string texture; // sprites and materials: their texture's name
        double length = 1.0; // audio clips
    };
    std::vector<AssetEntry> assets_;
};

} // namespace engine
