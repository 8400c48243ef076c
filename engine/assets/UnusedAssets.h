// Unloading what nothing uses, for the low-memory notice. Assets here are plain data that name
// their files; the memory worth giving back is the pixels and samples the front-end loaded for
// them. So unloading finds the assets that no component, no other asset in use and no code
// holds any more, logs how many, and tells the listeners (the front-end) which ones, to drop
// their loaded data. The project's table keeps every asset, so a scene that names one later
// still finds it (and the front-end loads it again). Nothing else changes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class AssetDatabase;

struct AssetName {
    std::string kind; // Texture::kKind, Sprite::kKind, ...
    std::string name;
    bool operator==(const AssetName&) const = default;
};

/// The assets of `db` nothing outside it holds, and the textures only such assets hold.
std::vector<AssetName> findUnusedAssets(const AssetDatabase& db);

class Resources {
public:
    /// Finds the unused assets of the project's table, logs "Unloaded <N> unused assets" and
    /// hands the list to every listener. Returns the list.
    static std::vector<AssetName> unloadUnusedAssets();
    static int addUnloadListener(std::function<void(const std::vector<AssetName>&)> listener);
    static void removeUnloadListener(int token);
};

} // namespace engine
