#include "engine/assets/UnusedAssets.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

#include <map>
#include <set>

namespace engine {

namespace {

std::map<int, std::function<void(const std::vector<AssetName>&)>>& listeners() {
    static std::map<int, std::function<void(const std::vector<AssetName>&)>> all;
    return all;
}

/// The textures an asset holds (sprites and materials hold some).
std::vector<const void*> texturesOf(std::string_view kind, const void* asset) {
    std::vector<const void*> out;
    if (kind == Sprite::kKind) {
        auto* s = static_cast<const Sprite*>(asset);
        if (s->texture) out.push_back(s->texture.get());
    } else if (kind == Material::kKind) {
        auto* m = static_cast<const Material*>(asset);
        // The main texture is the property "_MainTex", so it is among the properties.
        for (const std::string& property : m->propertyNames())
            if (auto texture = m->texture(property)) out.push_back(texture.get());
    }
    return out;
}

} // namespace

std::vector<AssetName> findUnusedAssets(const AssetDatabase& db) {
    std::vector<AssetName> unused;
    // First everything but textures: the table's own pointer is the only holder.
    std::map<const void*, long> heldByUnused;
    db.forEach([&](std::string_view kind, std::string_view name, const std::shared_ptr<void>& a) {
        if (kind == Texture::kKind || a.use_count() > 1) return;
        unused.push_back({std::string(kind), std::string(name)});
        for (const void* t : texturesOf(kind, a.get()))
            ++heldByUnused[t];
    });
    // Then textures, not counting holders that are themselves unused.
    db.forEach([&](std::string_view kind, std::string_view name, const std::shared_ptr<void>& a) {
        if (kind != Texture::kKind) return;
        long holders = a.use_count() - 1 - heldByUnused[a.get()];
        if (holders <= 0) unused.push_back({std::string(kind), std::string(name)});
    });
    return unused;
}

std::vector<AssetName> Resources::unloadUnusedAssets() {
    std::vector<AssetName> unused = findUnusedAssets(AssetDatabase::global());
    Log::info("Unloaded " + std::to_string(unused.size()) + " unused assets");
    auto copy = listeners(); // a listener may remove itself
    for (auto& [token, listener] : copy)
        listener(unused);
    return unused;
}

int Resources::addUnloadListener(std::function<void(const std::vector<AssetName>&)> listener) {
    static int next = 1;
    int token = next++;
    listeners().emplace(token, std::move(listener));
    return token;
}

void Resources::removeUnloadListener(int token) {
    listeners().erase(token);
}

} // namespace engine
