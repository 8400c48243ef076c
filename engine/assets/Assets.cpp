/*
 * Finds assets by kind and name and supplies the built-in primitive meshes. AssetDatabase::find
 * looks in the project's tables first and falls back to a primitive for meshes. The Assets
 * functions are shorthands that send their lookups to the one global database.
 */
#include "engine/assets/Assets.h"

#include "engine/log/Log.h"
#include "engine/runtime/RunStatic.h"

#include <array>
#include <set>

namespace engine {

namespace {

// Serves the name lookups both ways and sets the order and size of the shared mesh array.
constexpr std::array<std::pair<PrimitiveType, const char*>, 6> kPrimitives{{
    {PrimitiveType::Box, "box"},
    {PrimitiveType::Sphere, "sphere"},
    {PrimitiveType::Capsule, "capsule"},
    {PrimitiveType::Cylinder, "cylinder"},
    {PrimitiveType::Plane, "plane"},
    {PrimitiveType::Quad, "quad"},
}};

// Names already reported missing in this run: a lookup made every frame says so once.
RunStatic<std::set<std::string, std::less<>>> g_reported;

} // namespace

const char* primitiveName(PrimitiveType type) {
    for (auto& [t, n] : kPrimitives)
        if (t == type) return n;
    return "none";
}

PrimitiveType primitiveNamed(std::string_view name) {
    for (auto& [t, n] : kPrimitives)
        if (name == n) return t;
    return PrimitiveType::None;
}

// Callers get the same Mesh object for the same type, so a change to it shows everywhere. None has
// no table entry and gives null.
std::shared_ptr<Mesh> primitiveMesh(PrimitiveType type) {
    // Made once and shared: they hold no per-scene state.
    static const auto meshes = [] {
        std::array<std::shared_ptr<Mesh>, kPrimitives.size()> all;
        for (std::size_t i = 0; i < kPrimitives.size(); ++i) {
            all[i] = std::make_shared<Mesh>();
            all[i]->name = kPrimitives[i].second;
            all[i]->primitive = kPrimitives[i].first;
        }
        return all;
    }();
    for (std::size_t i = 0; i < kPrimitives.size(); ++i)
        if (kPrimitives[i].first == type) return meshes[i];
    return nullptr;
}

// The project's entries win: its own mesh named "box" hides the built-in one. An unknown name of
// another kind gives null.
std::shared_ptr<void> AssetDatabase::find(std::string_view kind, std::string_view name) const {
    if (auto k = tables_.find(kind); k != tables_.end())
        if (auto it = k->second.find(name); it != k->second.end()) return it->second;
    if (kind == Mesh::kKind) return primitiveMesh(primitiveNamed(name));
    return nullptr;
}

// The kind is part of the key, so a missing mesh "tree" and a missing sprite "tree" are each
// reported once.
void AssetDatabase::reportMissing(const char* kind, std::string_view name) {
    std::string key = std::string(kind) + "/" + std::string(name);
    if (!g_reported.get().insert(key).second) return;
    Log::error("No " + std::string(kind) + " named '" + std::string(name) +
               "' in the project's assets; using none (list it in the project file's assets)");
}

// With no tags declared there is nothing to check against, so every tag counts as known.
bool AssetDatabase::knowsTag(std::string_view tag) const {
    if (tags_.empty() || tag == "Untagged") return true;
    for (auto& t : tags_)
        if (t == tag) return true;
    return false;
}

AssetDatabase& AssetDatabase::global() {
    static AssetDatabase db;
    return db;
}

std::shared_ptr<Texture> Assets::texture(std::string_view name) {
    return AssetDatabase::global().get<Texture>(name);
}
std::shared_ptr<Sprite> Assets::sprite(std::string_view name) {
    return AssetDatabase::global().get<Sprite>(name);
}
std::shared_ptr<Material> Assets::material(std::string_view name) {
    return AssetDatabase::global().get<Material>(name);
}
std::shared_ptr<AudioClip> Assets::audioClip(std::string_view name) {
    return AssetDatabase::global().get<AudioClip>(name);
}
std::shared_ptr<Mesh> Assets::mesh(std::string_view name) {
    return AssetDatabase::global().get<Mesh>(name);
}
// A missing clip counts as length 0, so callers need no null check.
double Assets::clipLength(std::string_view name) {
    auto clip = audioClip(name);
    return clip ? clip->length : 0.0;
}

} // namespace engine
