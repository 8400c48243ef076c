// The project file: the scene list (names with build indices and scene files) and the asset
// lists (textures, sprites, materials, audio clips, meshes) that scene files refer to by name.
// The format is described in docs/scene-files.md.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/math/Vector.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Runtime;
class AssetDatabase;
struct AnimationClip;

struct ProjectScene {
    std::string name;
    std::filesystem::path file; // relative to the project file's folder
    /// More files of the same scene (its levels, say), read with it as one scene.
    std::vector<std::filesystem::path> parts;
};

class Project {
public:
    /// Reads a project file; on refusal returns nothing and sets `error` to one message
    /// naming the file, the entry and what is wrong.
    static std::optional<Project> read(const std::filesystem::path& file, std::string& error);
    /// The same from text; `file` names it in messages and anchors the scene files' paths.
    static std::optional<Project> parse(std::string_view text, const std::filesystem::path& file,
                                        std::string& error);

    /// Puts the assets into `assets` and the scene list into the runtime's scene manager
    /// (build index = order in the file). Each scene entry reads its file when first loaded and
    /// keeps it; a file that is refused logs its one message as an error and refuses the load.
    /// `runtime` and `assets` must outlive the scene list.
    void install(Runtime& runtime, AssetDatabase& assets) const;

    const std::filesystem::path& file() const { return file_; }
    const std::vector<ProjectScene>& scenes() const { return scenes_; }

private:
    std::filesystem::path file_;
    std::vector<ProjectScene> scenes_;
    struct AssetEntry {
        std::string kind, name, file;
        std::string texture;       // sprites and materials: their texture's name
        double length = 1.0;       // audio clips, seconds
        int width = 0, height = 0; // textures
        Vector2 size{100, 100};    // sprites
        Color color;               // materials
        Color emission{0, 0, 0, 1};
        bool transparent = false;
        Vector2 offset{0, 0}, scale{1, 1};
        std::vector<std::pair<std::string, std::string>> properties; // named textures
        std::string primitive;                                       // meshes
        std::vector<MeshPart> parts;                                 // composed meshes
        std::shared_ptr<const AnimationClip> animation;              // animations
    };
    std::vector<std::string> tags_;
    std::vector<AssetEntry> assets_;
};

} // namespace engine
